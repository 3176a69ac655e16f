#pragma once

#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

// Disables a window's controls while one of its loops (a template load, a
// chord, an apply) runs to its end, and gives each its old state back after,
// so nothing can start another loop in between.
class BusyControls {
 public:
  explicit BusyControls(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) {
      saved_.emplace_back(w, w->isEnabled());
      w->setEnabled(false);
    }
  }
  ~BusyControls() {
    for (auto& [w, enabled] : saved_) w->setEnabled(enabled);
  }
  BusyControls(const BusyControls&) = delete;
  BusyControls& operator=(const BusyControls&) = delete;

 private:
  std::vector<std::pair<QWidget*, bool>> saved_;
};
