/*
 * Draws and drives the LED switch. SetMe picks the red or yellow pictures and stores the unscaled
 * geometry that ScaleMe multiplies. eventPaint draws the LED and then the caption. The mouse
 * handlers show the pressed picture while the button is held and flip xValue on a release strictly
 * inside. Press and release redraw only the LED, at once, through PaintCnt(), and leave the
 * caption as last painted.
 */
#include "controls/qel_led.h"

#include <QMouseEvent>

#include "base/resources/pictures.h"
#include "controls/control_links.h"

QelLed::QelLed(QWidget* parent) : CanvasControl(parent) {}

void QelLed::SetMe(const QString& caption, int commandFlag, int left, int top, int width, int height, int cntType,
                   int ledType) {
  // Any other ledType leaves the pictures as they were, and PaintCnt skips a picture that is not
  // set.
  if (ledType == 0) {
    LedRdImageON = CONTROL_PIC(IledR11);
    LedRdImageOFF = CONTROL_PIC(IledR01);
    LedRdImageDN = CONTROL_PIC(IledR21);
  } else if (ledType == 1) {
    LedRdImageON = CONTROL_PIC(IledY11);
    LedRdImageOFF = CONTROL_PIC(IledY01);
    LedRdImageDN = CONTROL_PIC(IledY21);
  }
  xValue = 0;
  // The widget and the stored mTop both stand 16 pixels above the given top, so ScaleMe keeps that
  // shift.
  setGeometry(left, top - 16, width, height);
  Caption = caption;
  CntType = cntType;
  LEDType = ledType;
  CommandFlag = commandFlag;
  mLeft = left;
  mTop = top - 16;
  mWidth = width;
  mHeight = height;
}

void QelLed::ScaleMe(float factor) {
  ScaleWN = factor;
  // Scaling always starts from the SetMe geometry, so repeated calls do not compound: mLeft 100 at
  // factor 1.5 gives 150 whatever the last factor was.
  setGeometry(static_cast<int>(mLeft * factor), static_cast<int>(mTop * factor), static_cast<int>(mWidth * factor),
              static_cast<int>(mHeight * factor));
}

void QelLed::PaintMe() { requestRepaint(); }

void QelLed::eventPaint(Canvas& g) {
  PaintCnt(g);
  PaintCap(g);
}

void QelLed::PaintCnt() {
  drawNow([this](Canvas& g) { PaintCnt(g); });
}

void QelLed::PaintCnt(Canvas& g) const {
  const double s = ScaleWN;
  const Pic* pic = Down ? &LedRdImageDN
                        : xValue == 0 ? &LedRdImageOFF
                        : xValue == 1 ? &LedRdImageON
                                      : nullptr;
  if (!pic || !pic->isSet()) return;
  int x = 0;
  // centred on the unscaled width, so the LED stays centred at every scale
  if (CntType == 1) x = static_cast<int>(((mWidth - 20) / 2.0) * s);
  else if (CntType != 0) return;
  g.picture(*pic, QRect(0, 0, 20, 11),
            QRect(x, static_cast<int>(3 * s), static_cast<int>(20 * s), static_cast<int>(11 * s)));
}

void QelLed::PaintCap(Canvas& g) const {
  const double s = ScaleWN;
  const TextStyle style{QStringLiteral("Arial"), static_cast<int>(11 * s), false, rgb(0xFFFFFF)};
  if (CntType == 0) {
    g.text(Caption, QPoint(static_cast<int>(30 * s), static_cast<int>(12 * s)), style);
  } else if (CntType == 1) {
    // The caption is centred by an estimate of 5.6 pixels per UTF-8 byte. "Mute" (4 bytes) in a
    // 60-wide control starts at (60 - 22.4) / 2 = 18.8 and is drawn at 18.
    const int n = static_cast<int>(Caption.toUtf8().size());
    g.text(Caption, QPoint(static_cast<int>(((mWidth - 5.6 * n) / 2.0) * s), static_cast<int>(28 * s)), style);
  }
}

bool QelLed::Event_MouseDown(int, int) {
  Down = true;
  PaintCnt();
  return true;
}

void QelLed::Event_MouseUp(int x, int y) {
  // Down is cleared before the redraw, so the LED shows the off or on picture rather than the
  // pressed one. A release on the edge (x or y of 0) or outside leaves xValue alone and sends
  // nothing.
  Down = false;
  if (0 < x && x < width() && 0 < y && y < height()) {
    xValue = (xValue == 0) ? 1 : 0;
    ControlLinks::sendCommandMessage(Index, CommandFlag, 0, xValue);
  }
  PaintCnt();
}

void QelLed::mousePressEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  if (Event_MouseDown(p.x(), p.y())) e->accept();
  else e->ignore();
}

void QelLed::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  Event_MouseUp(p.x(), p.y());
}
