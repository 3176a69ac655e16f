#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// One direction of a MIDI cable of a given speed: messages go one after
// another, and each is handed on when its last byte would have arrived
// (a 300-byte dump takes 96 ms at 3,125 bytes per second). At speed 0 each
// message is handed on at once. Runs on the event loop.
class MidiWire {
 public:
  using Bytes = std::vector<uint8_t>;
  using Deliver = std::function<void(const Bytes& message)>;
  using Speed = std::function<int()>;  // bytes per second, read for each message

  MidiWire(Speed speed, Deliver deliver);
  void push(Bytes message);

 private:
  void pump();

  Speed speed_;
  Deliver deliver_;
  QElapsedTimer clock_;
  std::deque<std::pair<int64_t, Bytes>> onTheWire_;  // due time in ns
  int64_t freeAtNs_ = 0;
  QTimer timer_;
};
