#pragma once

#include <QWidget>
#include <functional>

#include "controls/canvas.h"

// A small owner-drawn area of a window (the step-entry window's step buttons,
// value boxes, octave buttons and note bars): it paints through a function
// and reports presses and releases.
class PaintedBox : public QWidget {
  Q_OBJECT
 public:
  explicit PaintedBox(QWidget* parent = nullptr) : QWidget(parent) {}

  std::function<void(Canvas& g, int width, int height)> onPaint;
  std::function<void()> onPress;
  std::function<void()> onRelease;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};
