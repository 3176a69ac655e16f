/*
 * Paints a push button from two pictures, its caption centred by a width estimate of so many
 * pixels per UTF-8 byte (6 up, 5.5 down). Painting follows mValue, while a press shows the pressed
 * picture until release, which restores the picture for mValue and emits Click inside the edges.
 */
#include "controls/button_class.h"

#include <QMouseEvent>

#include "base/resources/pictures.h"

namespace {
// UTF-8 bytes, so an accented letter counts as two.
int bytes(const QString& s) { return static_cast<int>(s.toUtf8().size()); }
}  // namespace

ButtonClass::ButtonClass(QWidget* parent)
    : CanvasControl(parent), UpPicture(CONTROL_PIC(bbbut)), DownPicture(CONTROL_PIC(bbbutdn)) {}

void ButtonClass::PicUp(Canvas& g) const {
  // Width 60 and caption "OK" (2 bytes) give (60 - 12) / 2 = 24.
  const int x = static_cast<int>((width() - 6.0 * bytes(mCaption)) / 2.0);
  const QPixmap& p = UpPicture.pixmap();
  g.picture(UpPicture, p.rect(), QRect(QPoint(0, 0), p.size()));
  g.text(mCaption, QPoint(x, 13), TextStyle{QStringLiteral("Arial"), 10, false, rgb(0xF5F5F5)});
}

void ButtonClass::PicDn(Canvas& g) const {
  const int x = static_cast<int>((width() - 5.5 * bytes(mCaption)) / 2.0);
  const QPixmap& p = DownPicture.pixmap();
  g.picture(DownPicture, p.rect(), QRect(QPoint(0, 0), p.size()));
  g.text(mCaption, QPoint(x, 12), TextStyle{QStringLiteral("Arial"), 10, false, rgb(0xE9E9E9)});
}

void ButtonClass::PicUp() {
  drawNow([this](Canvas& g) { PicUp(g); });
}

void ButtonClass::PicDn() {
  drawNow([this](Canvas& g) { PicDn(g); });
}

void ButtonClass::setCaption(const QString& text) {
  mCaption = text;
  // Width 60 and "Play" give (60 - 22) / 2 = 19; with NotCentered it is 6.
  CapLeft = NotCentered ? 6 : static_cast<int>(width() - 5.5 * bytes(text)) / 2;
  // A button without a size yet is not painted.
  if (width() > 0 && height() > 0) PicUp();
}

void ButtonClass::SetValue(bool value) {
  mValue = value;
  if (value) PicDn();
  else PicUp();
}

void ButtonClass::eventPaint(Canvas& g) {
  if (mValue) PicDn(g);
  else PicUp(g);
}

// Always accepts the press, so the release comes to this button.
bool ButtonClass::Event_MouseDown(int, int) {
  PicDn();
  return true;
}

void ButtonClass::Event_MouseUp(int x, int y) {
  if (mValue) PicDn();
  else PicUp();
  // Edges count as inside, so a release at x == width() still clicks.
  if (0 <= x && x <= width() && 0 <= y && y <= height()) emit Click();
}

void ButtonClass::mousePressEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  if (Event_MouseDown(p.x(), p.y())) e->accept();
  else e->ignore();
}

void ButtonClass::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  Event_MouseUp(p.x(), p.y());
}
