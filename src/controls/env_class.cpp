/*
 * The envelope graph keeps its break points as values (ValueX for times, ValueY for levels) and
 * recomputes pixel positions from them through envelopePoints after each change. The face is drawn
 * into the off-screen SLF, either over the background picture with a filled area (PaintMeP) or on
 * a plain grid (PaintMe). eventPaint scales SLF into the widget, and ParEnvel pushes it onto the
 * backing. Dragged handles change the values, which are reported through ControlLinks once
 * InitializePar and InitializeNR have both been called.
 */
#include "controls/env_class.h"

#include <QMouseEvent>
#include <QPainter>

#include "base/resources/pictures.h"
#include "controls/control_links.h"

namespace {
const QColor kFill = rgb(0x5F4405);
const QColor kCurve = rgb(0xC9910E);
const QColor kHeldText = rgb(0xF4CFA6);

}  // namespace

EnvClass::EnvClass(QWidget* parent) : CanvasControl(parent), Background(CONTROL_PIC(EnvBk)) {
  Initialize(10, 10, 200, 58, 3, true, true);
  PaintMeP();
}

void EnvClass::Initialize(int left, int top, int width, int height, int, bool hasBk, bool hasGrid) {
  ScaleWN = 1.0f;
  Eleft = left;
  ETop = top;
  EWidth = width;
  EHeight = height;
  HasGrid = hasGrid;
  NumberOfLines = 3;
  HasBk = hasBk;
  if (HasBk) {
    SLFbk = newPicture(EWidth, EHeight);
    if (!SLFbk.isNull()) {
      QPainter p(&SLFbk);
      const QPixmap& bk = Background.pixmap();
      if (!bk.isNull()) p.drawPixmap(0, 0, bk);
    }
  }
  Box.fill(false);
  SkipY.fill(false);
  // Handles sit on points 1, 2 and 4; of these, only point 2, the sustain level, may also move
  // vertically.
  SkipY[1] = SkipY[3] = SkipY[4] = true;
  Box[1] = Box[2] = Box[4] = true;
  MaxX = 127;
  MinY = 0;
  MaxY = 127;
  Scale = static_cast<float>(EHeight - 6) / static_cast<float>(MaxY - MinY);
  SLF = newPicture(EWidth, EHeight);
  SetValueY(1, 127);
  SetValueX(3, 80);
}

void EnvClass::recompute() {
  const EnvelopePoints p = envelopePoints(ValueX, ValueY, Scale, EHeight);
  XX = p.XX;
  YY = p.YY;
}

void EnvClass::SetValueX(int point, int value) {
  if (point <= 0 || point > 12) return;
  ValueX[point] = value;
  recompute();
}

void EnvClass::SetValueY(int point, int value) {
  // A value outside MinY..MaxY is dropped. A value is stored less offset, and point 3 copies point
  // 2 so the sustain stretch stays level.
  if (value > MaxY || value < MinY) return;
  if (point < 0 || point > 12) return;
  ValueY[point] = value - offset;
  ValueY[3] = ValueY[2];
  recompute();
}

void EnvClass::SetValue(int stage, int value) {
  // Stages 0, 1 and 3 move the attack, decay and release times, and stage 2 the sustain level; the
  // graph is then redrawn over the background picture.
  switch (stage) {
    case 0: SetValueX(1, value); break;
    case 1: SetValueX(2, value); break;
    case 2: SetValueY(2, value); break;
    case 3: SetValueX(4, value); break;
    default: break;
  }
  PaintMeP();
  ParEnvel();
}

void EnvClass::SetValueS(int attack, int decay, int sustain, int release) {
  SetValueX(1, attack);
  SetValueX(2, decay);
  SetValueY(2, sustain);
  SetValueX(4, release);
  PaintMeP();
  ParEnvel();
}

void EnvClass::drawCurve(Canvas& g) const {
  for (int i = 0; i <= NumberOfLines; ++i) g.line(QPoint(XX[i], YY[i]), QPoint(XX[i + 1], YY[i + 1]), kCurve);
  for (int i = 0; i <= NumberOfLines + 1; ++i)
    if (Box[i]) g.fillEllipse(QRect(XX[i] - 2, YY[i] - 2, 4, 4), kCurve);
  if (Down && DownIndex >= 0 && DownIndex <= 12) {
    const QString t = QString::number(ValueX[DownIndex]) + QStringLiteral(" , ") +
                      QString::number(ValueY[DownIndex] + offset);
    // While a handle is held, its values are written beside it, with the baseline kept at least 15
    // pixels down so the text stays inside the top edge.
    const int y = YY[DownIndex] < 15 ? 15 : YY[DownIndex];
    g.text(t, QPoint(XX[DownIndex] + 5, y), TextStyle{QString(), 9, false, kHeldText});
  }
}

void EnvClass::drawBackgroundStyle(Canvas& g) const {
  g.image(SLFbk, SLFbk.rect(), SLFbk.rect());
  QPolygon poly;
  // fillPolygon joins point 4 back to point 0, closing the area under the curve.
  for (int i = 0; i <= 4; ++i) poly << QPoint(XX[i], YY[i]);
  g.fillPolygon(poly, kFill);
  drawCurve(g);
}

void EnvClass::drawPlainStyle(Canvas& g) const {
  g.fillRect(QRect(0, 0, EWidth, EHeight), rgb(0x295454));
  const QColor grid = rgb(0x6B6B6B);
  int step = 0;
  if (HasGrid) {
    // A height of 58 gives a step of 13 and lines at 3, 16, 42 and 55; the middle line, at 29, is
    // drawn afterwards, in green when HasMidGrid is set.
    step = (EHeight - 5) / 4;
    for (int y : {3, step + 3, 3 * step + 3, 4 * step + 3}) g.line(QPoint(0, y), QPoint(EWidth, y), grid);
    // a graph under 9 pixels high has no grid step: no vertical lines then
    if (step > 0)
      for (int x = step; x < width(); x += step) g.line(QPoint(x, 3), QPoint(x, height() - 3), grid);
  }
  g.line(QPoint(0, 2 * step + 3), QPoint(width(), 2 * step + 3), HasMidGrid ? rgb(0x008A23) : grid);
  drawCurve(g);
  g.line(QPoint(0, 1), QPoint(EWidth, 1), Qt::black);
  g.line(QPoint(1, 0), QPoint(1, EHeight), Qt::black);
  g.line(QPoint(0, EHeight - 1), QPoint(EWidth, EHeight - 1), rgb(0xF5F5F5));
  g.line(QPoint(EWidth - 1, 0), QPoint(EWidth - 1, EHeight), rgb(0xF5F5F5));
}

void EnvClass::drawInto(QImage& target, bool background) {
  if (target.isNull()) return;
  QPainter p(&target);
  PainterCanvas picture(p);
  if (recorder) {
    TeeCanvas both(picture, *recorder);
    background ? drawBackgroundStyle(both) : drawPlainStyle(both);
  } else {
    background ? drawBackgroundStyle(picture) : drawPlainStyle(picture);
  }
}

void EnvClass::PaintMeP() { drawInto(SLF, true); }
void EnvClass::PaintMe() { drawInto(SLF, false); }

void EnvClass::eventPaint(Canvas& g) {
  if (SLF.isNull()) return;
  const double s = ScaleWN;
  // With ScaleWN 1.5, Eleft 10 and EWidth 200, the graph lands at x 15 and is 300 pixels wide.
  g.image(SLF, QRect(0, 0, EWidth, EHeight),
          QRect(static_cast<int>(Eleft * s), static_cast<int>(ETop * s), static_cast<int>(EWidth * s),
                static_cast<int>(EHeight * s)));
}

void EnvClass::ParEnvel() {
  drawNow([this](Canvas& g) { eventPaint(g); });
}

void EnvClass::report(int dataIndex, int nrpn, int value) {
  // a graph that was never told its parameters stands for none
  if (!hasPar_ || !hasNr_ || dataIndex < 0 || nrpn < 0) return;
  ControlLinks::sendParamChange(ParamSource::ValueChange, dataIndex, -1, nrpn, value);
}

void EnvClass::ValueChangedX(int point, int value) {
  if (point == 1) report(Par1, NRPN1, value);
  else if (point == 2) report(Par2, NRPN2, value);
  else if (point == 4) report(Par4, NRPN4, value);
}

void EnvClass::ValueChangedY(int point, int value) {
  if (point == 2) report(Par3, NRPN3, value);
}

void EnvClass::InitializePar(int attack, int decay, int sustain, int release) {
  Par1 = attack;
  Par2 = decay;
  Par3 = sustain;
  Par4 = release;
  hasPar_ = true;
}

void EnvClass::InitializeNR(int attack, int decay, int sustain, int release) {
  NRPN1 = attack;
  NRPN2 = decay;
  NRPN3 = sustain;
  NRPN4 = release;
  hasNr_ = true;
}

void EnvClass::setBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

QPoint EnvClass::unscaled(int x, int y) const {
  // A scale of zero or less leaves the point as it is; otherwise x 30 at ScaleWN 1.5 becomes 20.
  if (ScaleWN <= 0) return QPoint(x, y);
  return QPoint(static_cast<int>(x / ScaleWN), static_cast<int>(y / ScaleWN));
}

bool EnvClass::Event_MouseDown(int x, int y) {
  DragOn = false;
  const QPoint p = unscaled(x, y);
  // Handle positions are relative to the graph area, so the hit test adds Eleft and ETop.
  const auto hit = envelopeHandleAt(EnvelopePoints{XX, YY}, Box, p.x(), p.y(), Eleft, ETop);
  // With no handle hit, the press is declined, and CanvasControl then withholds the rest of the
  // gesture.
  if (!hit) return false;
  DownIndex = *hit;
  Down = true;
  CurrentY = p.y();
  CurrentX = p.x();
  DragOn = true;
  DValX = ValueX[DownIndex];
  DvalY = ValueY[DownIndex];
  return true;
}

void EnvClass::Event_MouseDrag(int x, int y) {
  if (!DragOn) return;
  const QPoint p = unscaled(x, y);
  const int i = DownIndex;
  // xxx and yyy hold the last pointer position seen, so an axis that has not moved is skipped.
  // Each new value is its start value plus the travel since the press. When the new time equals
  // the current one, the handler returns before the vertical step. Values change during the drag,
  // but nothing is redrawn until Event_MouseUp.
  if (p.x() != xxx) {
    xxx = p.x();
    int v = DValX + (p.x() - CurrentX);
    if (v > MaxX) v = MaxX;
    if (v < 0) v = 0;
    if (v == ValueX[i]) return;
    SetValueX(i, v);
    ValueChangedX(i, ValueX[i]);
  }
  if (p.y() != yyy && !SkipY[i]) {
    yyy = p.y();
    // Upward travel raises the level, counted in displayed units with offset: a handle pressed at
    // y 30 on a stored 40, with offset 0, gives 50 at y 20.
    int v = DvalY + (CurrentY - p.y()) + offset;
    if (v > MaxY) v = MaxY;
    if (v < MinY) v = MinY;
    if (v != ValueY[i]) {
      SetValueY(i, v);
      ValueChangedY(i, ValueY[i] + offset);
    }
  }
}

void EnvClass::Event_MouseUp(int, int) {
  DragOn = false;
  Down = false;
  // Redraws in the style HasBk selects, and since Down is now false, without the value label.
  if (HasBk) PaintMeP();
  else PaintMe();
  ParEnvel();
}

void EnvClass::mousePressEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  if (Event_MouseDown(p.x(), p.y())) e->accept();
  else e->ignore();
}

void EnvClass::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton) && !(e->buttons() & Qt::RightButton)) return;
  const QPoint p = eventPoint(e);
  Event_MouseDrag(p.x(), p.y());
}

void EnvClass::mouseReleaseEvent(QMouseEvent* e) {
  // Reached only after a press that hit a handle, because CanvasControl withholds other releases.
  const QPoint p = eventPoint(e);
  Event_MouseUp(p.x(), p.y());
}
