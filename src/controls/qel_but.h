#pragma once

#include "controls/canvas_control.h"

// The painted command button: a caption on a coloured face with a one-pixel
// bevel, a pressed look while held and an optional latched "on" look. A
// release strictly inside hands its command code to the command dispatcher.
class QelBut : public CanvasControl {
  Q_OBJECT
 public:
  explicit QelBut(QWidget* parent = nullptr);

  int CommandFlag = 0;
  Pic BackG;
  QColor UpFrame = Qt::black;
  QColor DnFrame = Qt::black;
  QColor BackColor = Qt::black;
  QColor BackColorDn = Qt::black;
  QColor BackColorOn = Qt::black;
  QColor ForeColor = Qt::black;
  QColor ForeColorOn = Qt::black;
  int Style = 0;
  int FontSize = 0;
  int leftOffset = 0;
  int topOffset = 0;
  int Justific = 0;
  bool Value = false;
  QString Caption;
  bool Down = false;

  void SetMe(const QString& caption, int commandFlag, const QColor& backColor, const QColor& backColorDn,
             const QColor& foreColor, const QColor& upFrame, const QColor& dnFrame, int style);
  void SetJustific(int justific, int fontSize, int leftOffset, int topOffset);
  void setBounds(int left, int top, int width, int height);
  void SetCaption(const QString& text);
  void SetValue(bool value, const QColor& backColorOn, const QColor& foreColorOn);
  void PaintMe();
  void PaintMe(Canvas& g) const;

  // the canvas events, in the button's own coordinates
  bool Event_MouseDown(int x, int y);
  void Event_MouseUp(int x, int y);

  // Left edge of the caption before the offsets.
  int captionX() const;
  // Sets leftOffset so the caption stands centred by its width as drawn: the
  // per-byte estimate runs wider than small or scaled type and pushes the
  // caption off a button narrower than designed.
  void centreCaption();

 protected:
  void eventPaint(Canvas& g) override { PaintMe(g); }
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};
