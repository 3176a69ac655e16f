#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// Wakes the event loop of the thread that made it from any other thread,
// real-time threads included: signal() only writes to an eventfd, never
// waits, takes no lock and allocates nothing. Several signals before the
// event loop gets round to it make one call of the handler.
class EventLoopWake {
 public:
  explicit EventLoopWake(std::function<void()> handler);
  ~EventLoopWake();
  EventLoopWake(const EventLoopWake&) = delete;
  EventLoopWake& operator=(const EventLoopWake&) = delete;

  bool ok() const { return fd_ >= 0; }
  void signal() const;

 private:
  void woken();

  int fd_ = -1;
  std::function<void()> handler_;
  // Let go of with deleteLater: the handler may end whoever owns this object
  // while the notifier is still inside its own signal.
  QSocketNotifier* notifier_ = nullptr;
};
