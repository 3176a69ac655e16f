#pragma once

#include "controls/canvas_control.h"

// A one-line status text rendered into its own picture PPP (sized when set
// up) and copied onto the control. The status line of the editor window. A
// line wider than the picture is drawn cut short with an ellipsis and shown
// whole as the label's tooltip.
class QelLabel : public CanvasControl {
  Q_OBJECT
 public:
  explicit QelLabel(QWidget* parent = nullptr);

  QString xCaption;
  QString TextFont;
  int FontSize = 0;
  QColor ForeColor = Qt::black;
  bool Bold = false;
  int Justif = 0;
  int OffsetTop = 0;
  int CommandFlag = 0;
  QColor BackColor = Qt::black;
  QImage PPP;  // null until InitializeMe

  void InitializeMe(const QString& caption, const QString& font, int size, const QColor& forecolor, bool bold,
                    int justif, const QColor& backcolor);
  void Caption(const QString& text);
  void PaintMe();
  void setBounds(int left, int top, int width, int height);

  // the text as drawn into PPP (for the recorder and tests)
  void drawText(Canvas& g) const;
  // xCaption, or as much of it as the picture holds, ending in an ellipsis
  QString shownText() const;

  bool Event_MouseDown(int, int) { return true; }
  void Event_MouseUp(int x, int y);

 protected:
  void eventPaint(Canvas& g) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};
