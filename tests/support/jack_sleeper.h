#pragma once

#include <atomic>
#include <cstdint>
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
  // From now on one cycle a period sleeps this long, as a busy computer
  // makes a cycle late now and then; 0 stops it.
  void sleepEvery(int periodMs, int ms) {
    everySleepMs_.store(ms, std::memory_order_relaxed);
    everyPeriodMs_.store(periodMs, std::memory_order_release);
  }
  bool asleep() const { return asleep_.load(std::memory_order_acquire); }

 private:
  static int process(jack_nframes_t frames, void* self);

  jack_client_t* client_ = nullptr;
  std::atomic<int> sleepMs_{0};
  std::atomic<int> everyPeriodMs_{0};
  std::atomic<int> everySleepMs_{0};
  uint64_t lastEveryUs_ = 0;  // the process thread's
  std::atomic<bool> asleep_{false};
};
