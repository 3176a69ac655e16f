#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// Lets the event loop run (posted packets, the output queue, timers) until
// the condition holds; false if it never does within the time. For tests on
// real ports, where answers arrive from other threads and processes.
inline bool eventually(const std::function<bool()>& condition, int ms = 10000) {
  const QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}
