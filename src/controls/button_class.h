#pragma once

#include "controls/canvas_control.h"

// A push button drawn from a released and a pressed picture with its caption
// on top. It knows no command: a click (release on or inside its edges)
// emits Click for the window holding it.
class ButtonClass : public CanvasControl {
  Q_OBJECT
 public:
  explicit ButtonClass(QWidget* parent = nullptr);

  QString mCaption;
  QColor TextColor = Qt::black;
  bool Bold = false;
  int FontSize = 0;
  int CapLeft = 0;
  bool NotCentered = false;
  int RC = 0;
  int GC = 0;
  int BC = 0;
  bool mValue = false;
  int ButtonType = 0;
  Pic UpPicture;
  Pic DownPicture;

  QString Caption() const { return mCaption; }
  void setCaption(const QString& text);
  void SetValue(bool value);
  void PicUp();
  void PicDn();
  void PicUp(Canvas& g) const;
  void PicDn(Canvas& g) const;

  bool Event_MouseDown(int x, int y);
  void Event_MouseUp(int x, int y);

 signals:
  void Click();

 protected:
  void eventPaint(Canvas& g) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};
