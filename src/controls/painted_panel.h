#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "controls/canvas.h"

// Base of the panels that draw everything themselves (the program panel, the
// sequencer panel): the background, titles and the pictures of their virtual
// controls go into one backing picture of the panel's size, which the paint
// event only copies. A full paint runs when the picture is first needed,
// after a resize or an invalidatePanel(); a single changed control is drawn
// onto the picture at once (drawOnPanel). The mouse goes to the Event_Mouse*
// handlers in panel coordinates: drags and the release only after a press
// that a handler took.
class PaintedPanel : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // The full paint, onto any canvas of the panel's size.
  virtual void Event_Paint(Canvas& g) = 0;
  // True: the drags and the release of this press follow.
  virtual bool Event_MouseDown(int x, int y, bool contextual = false);
  virtual void Event_MouseDrag(int x, int y);
  virtual void Event_MouseUp(int x, int y);
  // Only the vertical movement counts; positive when scrolling down.
  virtual bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);

  // The painted surface as the screen shows it.
  const QImage& backing();
  // Draws the whole painted surface now.
  void repaintPanel();
  // Every drawing also goes to this canvas while it is set.
  Canvas* recorder = nullptr;

 protected:
  // The next paint draws the whole surface anew.
  void invalidatePanel() { dirty_ = true; }
  bool panelInvalid() const { return dirty_; }
  // Draws onto the surface now (a surface still waiting for its full paint
  // draws everything then) and shows that area.
  void drawOnPanel(const std::function<void(Canvas&)>& draw, const QRect& area);

  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  QImage backing_;
  bool dirty_ = true;
  bool pressTracked_ = false;  // the target of the last press asked for its drag and release
};
