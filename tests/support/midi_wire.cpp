/*
 * Delays messages as a serial cable of a given speed would. Each push reserves the wire from the
 * moment it is free, for the message's size divided by the speed. pump() delivers, in order, every
 * message whose arrival time has passed, and arms a single-shot timer for the next one.
 */
#include "midi_wire.h"

#include <algorithm>

MidiWire::MidiWire(Speed speed, Deliver deliver) : speed_(std::move(speed)), deliver_(std::move(deliver)) {
  clock_.start();
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { pump(); });
}

void MidiWire::push(Bytes message) {
  const int bytesPerSecond = speed_ ? speed_() : 0;
  // With messages still queued, even a speed of 0 lines up behind them, which keeps them in order.
  if (bytesPerSecond <= 0 && onTheWire_.empty()) {
    deliver_(message);
    return;
  }
  const int64_t now = clock_.nsecsElapsed();
  const int64_t start = std::max(now, freeAtNs_);
  // At 3,125 bytes per second, a 3-byte message takes 960,000 ns.
  const int64_t travel = bytesPerSecond > 0 ? static_cast<int64_t>(message.size()) * 1'000'000'000 / bytesPerSecond : 0;
  freeAtNs_ = start + travel;
  onTheWire_.emplace_back(freeAtNs_, std::move(message));
  pump();
}

void MidiWire::pump() {
  const int64_t now = clock_.nsecsElapsed();
  while (!onTheWire_.empty() && onTheWire_.front().first <= now) {
    Bytes message = std::move(onTheWire_.front().second);
    onTheWire_.pop_front();
    deliver_(message);
  }
  if (onTheWire_.empty()) return;
  const int64_t waitNs = onTheWire_.front().first - now;
  timer_.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}
