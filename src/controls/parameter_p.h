#pragma once

#include "controls/canvas_control.h"

// A vertical performance wheel (modulation 30, pitch 31) drawn from a slot and
// a thumb picture. A drag puts the thumb under the pointer and emits
// ValueChanged with Value already set; SetValue never emits it.
class ParameterP : public CanvasControl {
  Q_OBJECT
 public:
  explicit ParameterP(QWidget* parent = nullptr);

  int Value = 0;
  int Min = 0;
  int Max = 0;
  QString Caption;
  int mValue = 0;
  float Range = 0;
  int ValueLabWidth = 0;
  QString ValueLabel;
  int Param = 0;
  int CntType = 0;
  int ValueLabIndex = 0;
  int Offset = 0;
  Pic Slot;
  Pic Thumb;

  // the Open event: call once the host has set CntType, Min and Max
  void Event_Open();
  void SetMinMax(int min, int max);
  void SetValue(int v);
  void Increment(int delta);
  void Repaint() { PaintVertic(); }
  void PaintVertic();
  void PaintVertic(Canvas& g) const;
  void PaintSlider() {}
  void PaintKnob() {}

  bool Event_MouseDown(int x, int y);
  void Event_MouseDrag(int x, int y);
  bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);  // deltaY > 0: downwards
  bool Event_KeyDown(const QString& key);

  bool isWheel() const { return CntType == 30 || CntType == 31; }

 signals:
  void ValueChanged();
  void ShowMenu();
  // The release of a press the wheel took (the pitch wheel's host springs it back).
  void MouseUp();

 protected:
  void eventPaint(Canvas& g) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};
