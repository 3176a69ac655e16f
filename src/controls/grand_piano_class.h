#pragma once

#include <array>

#include "controls/canvas_control.h"

// The on-screen piano keyboard. It reports keys counted from its left edge
// (0 = the leftmost C) through Key_ON and Key_OFF and shows keys pressed or
// released when its host asks; it knows nothing of notes or MIDI.
class GrandPiano_Class : public CanvasControl {
  Q_OBJECT
 public:
  explicit GrandPiano_Class(QWidget* parent = nullptr);

  int xqx = 0;
  bool DragMe = false;
  std::array<bool, 228> KON{};
  std::array<Pic, 13> Key_DN{};
  std::array<Pic, 13> Key_UP{};
  QColor Backcolor = rgb(0x292929);
  std::array<int, 201> kLeft{};
  std::array<int, 201> kIndex{};
  int LastN = -1;

  void InitializeMe();
  void PaintKeyDN(int key);
  void PaintKeyUP(int key);
  void PaintKeyALL();
  void PaintKeyALL(Canvas& g) const;
  void SetParamerStat(const QString& text);
  int PianoZone(int x, int y) const;

  // A note shown from outside: a note-on with velocity 0 is a release.
  void ShowNote(int key, int velocity);

  bool Event_MouseDown(int x, int y, bool contextClick = false);
  void Event_MouseDrag(int x, int y);
  void Event_MouseUp(int x, int y);

 signals:
  void Key_ON(int key);
  void Key_OFF(int key);

 protected:
  void eventPaint(Canvas& g) override { PaintKeyALL(g); }
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void drawKey(Canvas& g, int key) const;
  bool inside(int x, int y) const;
};
