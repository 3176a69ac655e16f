/*
 * Runs the performance wheel. The host sets CntType, Min and Max and then calls Event_Open, which
 * resets Value to Min, sizes a wheel to its slot picture, and computes Range, the thumb's travel,
 * through SetMinMax. A drag maps y to a value with wheelValueAt, stores it through SetValue and
 * emits ValueChanged; the release emits MouseUp. mValue holds the last value painted, so SetValue
 * repaints only on a change. Increment serves the mouse wheel and arrow keys for the other CntType
 * values.
 */
#include "controls/parameter_p.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "base/resources/pictures.h"
#include "controls/control_geometry.h"
#include "controls/control_links.h"

ParameterP::ParameterP(QWidget* parent)
    : CanvasControl(parent), Slot(CONTROL_PIC(SliderVBlue)), Thumb(CONTROL_PIC(ThumbBlue)) {}

void ParameterP::Event_Open() {
  // No value SetValue paints is negative, so -99 makes the first nonnegative SetValue repaint.
  mValue = -99;
  Value = Min;
  if (isWheel()) resize(Slot.pixmap().size());
  SetMinMax(Min, Max);
}

void ParameterP::SetMinMax(int min, int max) {
  Min = min;
  Max = max;
  Offset = width() / 2 - ValueLabWidth / 2;
  // a slot no taller than its thumb leaves no travel: Range 0, drags do nothing
  if (isWheel()) Range = wheelRange(Min, Max, height(), Thumb.pixmap().height());
  // The pitch wheel (31) starts centred at 64.
  if (CntType == 31) SetValue(64);
}

void ParameterP::SetValue(int v) {
  Value = v;
  // Negative values are stored but not painted, and only type 4 and the two wheels repaint here.
  if (v >= 0 && Value != mValue && (CntType == 4 || isWheel())) {
    mValue = Value;
    PaintVertic();
  }
}

void ParameterP::Increment(int delta) {
  const int n = Value + delta;
  // A step that would leave Min..Max, or land on the painted value, does nothing.
  if (n < Min || n > Max || n == mValue) return;
  Value = n;
  emit ValueChanged();
  if ((CntType >= 1 && CntType <= 4) || (CntType >= 10 && CntType <= 13) || (CntType >= 20 && CntType <= 23))
    SetValue(Value);
}

void ParameterP::PaintVertic(Canvas& g) const {
  if (!isWheel()) return;
  const QPixmap& slot = Slot.pixmap();
  const QPixmap& thumb = Thumb.pixmap();
  g.picture(Slot, slot.rect(), QRect(QPoint(0, 0), slot.size()));
  // The thumb sits 4 pixels in from the left, at a height derived from Value, Max and Range.
  g.picture(Thumb, thumb.rect(), QRect(QPoint(4, wheelThumbTop(Value, Max, Range)), thumb.size()));
}

void ParameterP::PaintVertic() { requestRepaint(); }

void ParameterP::eventPaint(Canvas& g) { PaintVertic(g); }

bool ParameterP::Event_MouseDown(int, int) { return isWheel(); }

void ParameterP::Event_MouseDrag(int, int y) {
  if (!isWheel() || Range <= 0) return;
  const int v = wheelValueAt(y, Min, Max, Range);
  // Only a drag that changes the painted value emits ValueChanged.
  if (v == mValue) return;
  SetValue(v);
  emit ValueChanged();
}

bool ParameterP::Event_MouseWheel(int, int, int, int deltaY) {
  // The wheels ignore the mouse wheel. For other types, scrolling down raises Value by the shared
  // step and scrolling up lowers it. The handler always answers false.
  if (isWheel()) return false;
  const int p = ControlLinks::wheelStep();
  if (deltaY < 0) Increment(-p);
  else if (deltaY > 0) Increment(p);
  return false;
}

bool ParameterP::Event_KeyDown(const QString& key) {
  const bool stepping =
      (CntType >= 1 && CntType <= 4) || (CntType >= 10 && CntType <= 13) || (CntType >= 20 && CntType <= 23);
  if (stepping && !key.isEmpty()) {
    const ushort c = key.at(0).unicode();
    // These are the codes keyPressEvent gives the arrows: Left (28) and Up (30) step down, Right
    // (29) and Down (31) step up.
    if (c == 28 || c == 30) Increment(-1);
    else if (c == 29 || c == 31) Increment(1);
  }
  return false;
}

void ParameterP::mousePressEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  if (Event_MouseDown(p.x(), p.y())) e->accept();
  else e->ignore();
}

void ParameterP::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() == Qt::NoButton) return;
  const QPoint p = eventPoint(e);
  Event_MouseDrag(p.x(), p.y());
}

void ParameterP::mouseReleaseEvent(QMouseEvent*) { emit MouseUp(); }

void ParameterP::wheelEvent(QWheelEvent* e) {
  const QPoint p = e->position().toPoint();
  Event_MouseWheel(p.x(), p.y(), 0, wheelDownDelta(e->angleDelta()));
  e->ignore();  // the window gets the wheel too
}

void ParameterP::keyPressEvent(QKeyEvent* e) {
  QString key;
  switch (e->key()) {
    case Qt::Key_Left: key = QChar(28); break;
    case Qt::Key_Right: key = QChar(29); break;
    case Qt::Key_Up: key = QChar(30); break;
    case Qt::Key_Down: key = QChar(31); break;
    default: key = e->text(); break;
  }
  Event_KeyDown(key);
  // The key is ignored after use so that it also reaches the parent widget.
  e->ignore();
}
