/*
 * Keeps the status text in an off-screen picture, PPP. Caption stores the text. Once InitializeMe
 * has made PPP at the widget's current size, Caption also redraws the text there (and to the
 * recorder when one is set) and asks for a repaint. eventPaint only copies PPP onto the control.
 * PPP keeps the size it had at InitializeMe, so setBounds must come before it; a later setBounds
 * does not resize the picture.
 */
#include "controls/qel_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "controls/control_links.h"

namespace {
const QColor kStatusBackground = rgb(0xD27B08);  // the editor window's background
constexpr int kTextLeft = 2;
}

QelLabel::QelLabel(QWidget* parent) : CanvasControl(parent) {}

void QelLabel::InitializeMe(const QString& caption, const QString& font, int textSize, const QColor& forecolor, bool bold,
                            int justif, const QColor& backcolor) {
  PPP = (width() > 0 && height() > 0) ? QImage(size(), QImage::Format_ARGB32_Premultiplied) : QImage();
  if (!PPP.isNull()) PPP.fill(Qt::transparent);
  xCaption = caption;
  TextFont = font;
  FontSize = textSize;
  ForeColor = forecolor;
  Bold = bold;
  Justif = justif;
  BackColor = backcolor;
  Caption(xCaption);
}

QString QelLabel::shownText() const {
  const QFontMetrics metrics(controlFont(QStringLiteral("Arial"), FontSize, Bold));
  // Two pixels are kept for the left margin. A 100-pixel picture gives 98 pixels of room, and a
  // text wider than that is elided to fit.
  const int room = PPP.width() - kTextLeft;
  return metrics.horizontalAdvance(xCaption) <= room ? xCaption : metrics.elidedText(xCaption, Qt::ElideRight, room);
}

void QelLabel::drawText(Canvas& g) const {
  // The whole picture is cleared first, so a shorter text leaves nothing of the last one. The
  // baseline sits FontSize below OffsetTop: with OffsetTop 0 and size 12 it lies at y 12.
  g.fillRect(QRect(0, 0, PPP.width(), PPP.height()), kStatusBackground);
  g.text(shownText(), QPoint(kTextLeft, OffsetTop + FontSize),
         TextStyle{QStringLiteral("Arial"), FontSize, Bold, ForeColor});
}

void QelLabel::Caption(const QString& text) {
  xCaption = text;
  // a writer reaching the label before it is set up finds no picture:
  // keep the text and show it once InitializeMe has made one
  if (PPP.isNull()) return;
  // a line longer than the room ends in an ellipsis; the pointer shows it whole
  setToolTip(shownText() == xCaption ? QString() : xCaption);
  {
    // The braces end the painter before PaintMe asks for the repaint, so the picture is complete
    // when eventPaint copies it.
    QPainter p(&PPP);
    PainterCanvas picture(p);
    if (recorder) {
      TeeCanvas both(picture, *recorder);
      drawText(both);
    } else {
      drawText(picture);
    }
  }
  PaintMe();
}

void QelLabel::PaintMe() { requestRepaint(); }

void QelLabel::eventPaint(Canvas& g) {
  if (PPP.isNull()) return;
  g.image(PPP, PPP.rect(), PPP.rect());
}

void QelLabel::setBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// Sent on every release with the label's Index and the pointer position, whether or not the
// pointer is still over the label.
void QelLabel::Event_MouseUp(int x, int y) { ControlLinks::sendChangeMessage(Index, 30, x, y); }

// Accepting the press keeps the following release with this label, so Event_MouseUp runs.
void QelLabel::mousePressEvent(QMouseEvent* e) { e->accept(); }

void QelLabel::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  Event_MouseUp(p.x(), p.y());
}
