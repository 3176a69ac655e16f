#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

// Calls an action when a transfer's deadline (a time on the transfers'
// clock) has come. One deadline at a time: each wakeAt replaces the last.
class TransferTimer {
 public:
  explicit TransferTimer(std::function<void()> action);
  void wakeAt(std::optional<int64_t> at);

 private:
  QTimer timer_;
};
