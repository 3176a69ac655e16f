#pragma once

#include <array>

#include "controls/canvas_control.h"

// The 128-key note picker strip: reports the key under the pointer
// (ShowKey), the key pressed (KeyON, with its highlight) and the release
// (KeyOFF). Key numbers are note numbers.
class GrandPiano_Cl : public CanvasControl {
  Q_OBJECT
 public:
  explicit GrandPiano_Cl(QWidget* parent = nullptr);

  int xqx = -1;
  int Value = 0;
  int CurX = 0;
  int CurK = 0;
  int PreX = 0;
  int PreK = 0;
  bool DragMe = false;
  std::array<bool, 128> KON{};
  int mmValue = 0;
  Pic Strip;
  std::array<Pic, 4> Highlight{};  // by shape: keyGC, keyGS, keyGD, keyGB

  int PianoZone(int x, int y);
  void PaintKey(int key);
  void SetValue(int v);

  bool Event_MouseDown(int x, int y);
  void Event_MouseMove(int x, int y);
  void Event_MouseUp(int x, int y);

 signals:
  void KeyON(int key);
  void KeyOFF(int key);
  void ShowKey(int key);

 protected:
  void eventPaint(Canvas& g) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};
