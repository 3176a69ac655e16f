/*
 * Forwards painting, presses and releases to optional callbacks; with no onPaint nothing is drawn.
 */
#include "sequencer/painted_box.h"

#include <QMouseEvent>
#include <QPainter>

void PaintedBox::paintEvent(QPaintEvent*) {
  if (!onPaint) return;
  QPainter p(this);
  PainterCanvas canvas(p);
  onPaint(canvas, width(), height());
}

void PaintedBox::mousePressEvent(QMouseEvent* e) {
  if (onPress) onPress();
  // Accepting the press keeps the release coming to this box.
  e->accept();
}

void PaintedBox::mouseReleaseEvent(QMouseEvent* e) {
  if (onRelease) onRelease();
  e->accept();
}
