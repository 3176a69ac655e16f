#pragma once

#include <atomic>
#include <string>

#include <jack/types.h>

// A JACK client that hangs in its process callback when told to, as a
// program stuck inside JACK does. On a server that waits for every client
// (jackd -S) with a client time-out longer than the sleep, no cycle of any
// client runs meanwhile: the server has stalled without going away.
class JackSleeper {
 public:
  JackSleeper() = default;
  ~JackSleeper();
  JackSleeper(const JackSleeper&) = delete;
  JackSleeper& operator=(const JackSleeper&) = delete;

  bool start(std::string* error);
  // The next cycle sleeps this long.
  void sleepNextCycle(int ms) { sleepMs_.store(ms, std::memory_order_release); }
  bool asleep() const { return asleep_.load(std::memory_order_acquire); }

 private:
  static int process(jack_nframes_t frames, void* self);

  jack_client_t* client_ = nullptr;
  std::atomic<int> sleepMs_{0};
  std::atomic<bool> asleep_{false};
};
