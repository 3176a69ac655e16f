#pragma once

#include "controls/canvas_control.h"

// An on/off switch shown as an LED with a caption. Each click strictly inside
// flips it and reports the new state with its command code.
class QelLed : public CanvasControl {
  Q_OBJECT
 public:
  explicit QelLed(QWidget* parent = nullptr);

  int CntType = 0;   // 0 LED left, caption right; 1 LED centred, caption below
  int LEDType = 0;   // 0 red, 1 yellow
  int CommandFlag = 0;
  QString Caption;
  int mLeft = 0;
  int mTop = 0;
  int mWidth = 0;
  int mHeight = 0;
  float ScaleWN = 1.0f;
  bool Down = false;
  int xValue = 0;
  Pic LedRdImageDN;
  Pic LedRdImageOFF;
  Pic LedRdImageON;

  void SetMe(const QString& caption, int commandFlag, int left, int top, int width, int height, int cntType,
             int ledType);
  void ScaleMe(float factor);
  void PaintMe();
  void PaintCnt();
  void PaintCnt(Canvas& g) const;
  void PaintCap(Canvas& g) const;

  bool Event_MouseDown(int x, int y);
  void Event_MouseUp(int x, int y);

 protected:
  void eventPaint(Canvas& g) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};
