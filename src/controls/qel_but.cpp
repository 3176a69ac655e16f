/*
 * Draws a flat command button and sends its command when it is released over itself. SetMe gives
 * the caption, command flag, colours and style, and SetJustific gives the alignment, font size and
 * caption offsets. SetValue switches to the on colours. A press draws the sunken look, and a
 * release inside the bounds calls ControlLinks::sendCommandMessage with Index and CommandFlag.
 * Style 0 draws a framed caption, style 9 a double outline with an optional BackG picture, and any
 * other style draws nothing.
 */
#include "controls/qel_but.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include "controls/control_geometry.h"
#include "controls/control_links.h"

QelBut::QelBut(QWidget* parent) : CanvasControl(parent) {}

void QelBut::SetMe(const QString& caption, int commandFlag, const QColor& backColor, const QColor& backColorDn,
                   const QColor& foreColor, const QColor& upFrame, const QColor& dnFrame, int style) {
  Caption = caption;
  CommandFlag = commandFlag;
  BackColor = backColor;
  BackColorDn = backColorDn;
  ForeColor = foreColor;
  UpFrame = upFrame;
  DnFrame = dnFrame;
  Style = style;
}

void QelBut::SetJustific(int justific, int fontSize, int left, int top) {
  Justific = justific;
  FontSize = fontSize;
  leftOffset = left;
  topOffset = top;
}

void QelBut::setBounds(int left, int top, int width, int height) {
  setGeometry(left, top, width, height);
}

void QelBut::SetCaption(const QString& text) {
  Caption = text;
  PaintMe();
}

void QelBut::SetValue(bool value, const QColor& backColorOn, const QColor& foreColorOn) {
  Value = value;
  BackColorOn = backColorOn;
  ForeColorOn = foreColorOn;
  PaintMe();
}

void QelBut::PaintMe() { requestRepaint(); }

int QelBut::captionX() const {
  if (Justific == 0) return 0;
  // Any nonzero Justific estimates the caption's x from the width, 5.4, and the caption's UTF-8
  // byte count, so multi-byte characters weigh more than one.
  return centredTextX(width(), 5.4, static_cast<int>(Caption.toUtf8().size()));
}

void QelBut::centreCaption() {
  if (Justific == 0) return;  // a left-aligned caption stays where it starts
  const int drawn = QFontMetrics(controlFont(QStringLiteral("Arial"), FontSize, false)).horizontalAdvance(Caption);
  // leftOffset becomes the gap between the measured centred start and the estimate, so leftOffset
  // + captionX() lands on the true centre. For example, with width 80, a drawn width of 40 and
  // captionX 15, leftOffset = 20 - 15 = 5, and the caption starts at x 20.
  leftOffset = (width() - drawn) / 2 - captionX();
  PaintMe();
}

void QelBut::PaintMe(Canvas& g) const {
  const int W = width();
  const int H = height();
  const int x = captionX();
  if (Style == 0) {
    // The raised look puts UpFrame on the top and left edges and DnFrame on the bottom and right.
    if (!Down) {
      g.fillRoundRect(QRect(1, 1, W - 2, H - 2), 1, 1, Value ? BackColorOn : BackColor);
      g.text(Caption, QPoint(leftOffset + x, topOffset + FontSize),
             TextStyle{QStringLiteral("Arial"), FontSize, false, Value ? ForeColorOn : ForeColor});
      g.line(QPoint(1, 0), QPoint(W - 1, 0), UpFrame);
      g.line(QPoint(0, 1), QPoint(0, H - 1), UpFrame);
      g.line(QPoint(1, H - 1), QPoint(W - 1, H - 1), DnFrame);
      g.line(QPoint(W - 1, 1), QPoint(W - 1, H - 1), DnFrame);
    } else {
      g.fillRoundRect(QRect(0, 0, W, H), 4, 4, BackColorDn);
      g.line(QPoint(1, 0), QPoint(W - 1, 0), DnFrame);
      g.line(QPoint(0, 1), QPoint(0, H - 1), DnFrame);
      g.line(QPoint(1, H - 1), QPoint(W - 1, H - 1), UpFrame);
      g.line(QPoint(W - 1, 1), QPoint(W - 1, H - 1), UpFrame);
      g.text(Caption, QPoint(leftOffset + x + 1, topOffset + FontSize - 1),
             TextStyle{QStringLiteral("Arial"), FontSize, false, ForeColor});
    }
  } else if (Style == 9) {
    g.outlineRoundRect(QRect(0, 0, W, H), 2, 2, Qt::black);
    g.outlineRoundRect(QRect(1, 1, W - 2, H - 2), 2, 2, rgb(0xC0C0C0));
    if (BackG.isSet()) {
      const QPixmap& p = BackG.pixmap();
      g.picture(BackG, p.rect(), QRect(QPoint(2, 2), p.size()));
    }
  }
}

bool QelBut::Event_MouseDown(int, int) {
  Down = true;
  PaintMe();
  return true;
}

void QelBut::Event_MouseUp(int x, int y) {
  Down = false;
  PaintMe();
  // The comparisons are strict, so a release on the edge pixels or outside sends nothing.
  if (0 < x && x < width() && 0 < y && y < height()) ControlLinks::sendCommandMessage(Index, CommandFlag, x, y);
}

void QelBut::mousePressEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  if (Event_MouseDown(p.x(), p.y())) e->accept();
  else e->ignore();
}

void QelBut::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  Event_MouseUp(p.x(), p.y());
}
