#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "controls/canvas.h"

// Base of the owner-drawn widgets. What a control draws goes into a backing
// picture of the widget's size that stays until drawn over, so a control can
// draw "at once" outside a paint event (a pressed LED, a key) as the
// instrument panel expects; Qt's paint event only copies the picture. A full
// redraw (eventPaint) runs after the backing is erased, when it is first
// needed, when the size changes, or on requestRepaint().
class CanvasControl : public QWidget {
  Q_OBJECT
 public:
  explicit CanvasControl(QWidget* parent = nullptr);

  int Index = 0;  // the element's index in its control array

  // Every drawing also goes to this canvas while it is set.
  Canvas* recorder = nullptr;

  // Erase and redraw the whole face now (the framework's Paint event).
  void requestRepaint();
  const QImage& backing() const { return backing_; }

 protected:
  // The face, drawn onto an erased backing.
  virtual void eventPaint(Canvas& g) = 0;
  // Draw onto the backing now, without erasing, and show it.
  void drawNow(const std::function<void(Canvas&)>& draw);
  // Whether a press is a contextual-menu click.
  static bool isContextClick(const QMouseEvent* e);
  // The pointer in whole pixels of the control.
  static QPoint eventPoint(const QMouseEvent* e);

  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Qt hands the release (and the moves between) to the widget under a press
  // even when its handler declined it; a control hears them only after a
  // press it took.
  bool event(QEvent* e) override;

 private:
  void ensureBacking();
  QImage backing_;
  bool pressTaken_ = false;
};
