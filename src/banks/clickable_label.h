#pragma once

#include <QLabel>
#include <QMouseEvent>
#include <functional>

// A static text that tells its owner about a mouse press and still reports
// the press as not handled.
class ClickableLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> pressed;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (pressed) pressed();
    e->ignore();
  }
};
