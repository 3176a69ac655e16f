#include "midi/event_loop_wake.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdint>

EventLoopWake::EventLoopWake(std::function<void()> handler) : handler_(std::move(handler)) {
  fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd_ < 0 || !QCoreApplication::instance()) return;
  // Parented to the application, so that one left for deleteLater at the
  // very end still goes with it.
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { woken(); });
}

EventLoopWake::~EventLoopWake() {
  if (notifier_) {
    notifier_->setEnabled(false);
    QObject::disconnect(notifier_, nullptr, nullptr, nullptr);
    notifier_->deleteLater();
  }
  if (fd_ >= 0) ::close(fd_);
}

void EventLoopWake::signal() const {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

void EventLoopWake::woken() {
  uint64_t count = 0;
  while (::read(fd_, &count, sizeof count) > 0) {
  }
  // A copy, and last: the handler may end this object.
  if (const std::function<void()> handler = handler_) handler();
}
