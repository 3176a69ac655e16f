#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

#include "midi/jack_midi_client.h"

// One output port of a test's own JACK client that never drops: what its
// queue cannot take yet waits here, in order, and goes when a cycle has made
// room (the client's wake calls flush()).
class JackSender {
 public:
  JackSender(JackMidiClient& client, size_t port) : client_(client), port_(port) {}

  void send(std::vector<uint8_t> message) {
    waiting_.push_back(std::move(message));
    flush();
  }
  void flush() {
    while (!waiting_.empty() &&
           client_.send(port_, waiting_.front()) == JackMidiClient::SendResult::Queued)
      waiting_.pop_front();
  }

 private:
  JackMidiClient& client_;
  size_t port_;
  std::deque<std::vector<uint8_t>> waiting_;
};

// Sleeps (the event loop does not run) until `cycles` more process cycles of
// the client have ended; false when the time ran out or the server went.
inline bool waitForCycles(const JackMidiClient& client, int cycles, int timeoutMs = 10000) {
  const uint64_t target = client.cycles() + static_cast<uint64_t>(cycles);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (client.cycles() < target) {
    if (!client.running() || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
