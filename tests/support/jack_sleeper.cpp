/*
 * Runs a JACK client whose process callback sleeps when asked to. The sleep is either a one-off
 * set by sleepNextCycle or a periodic one set by sleepEvery, and asleep_ is raised while it lasts
 * so a test can see the stall.
 */
#include "jack_sleeper.h"

#include <chrono>
#include <thread>

#include <jack/jack.h>

JackSleeper::~JackSleeper() {
  if (!client_) return;
  jack_deactivate(client_);
  jack_client_close(client_);
}

bool JackSleeper::start(std::string* error) {
  jack_status_t status{};
  client_ = jack_client_open("Test Sleeper", JackNoStartServer, &status);
  if (!client_) {
    if (error) *error = "the sleeping client could not join JACK";
    return false;
  }
  jack_set_process_callback(client_, &JackSleeper::process, this);
  if (jack_activate(client_) != 0) {
    if (error) *error = "the sleeping client could not start";
    return false;
  }
  return true;
}

int JackSleeper::process(jack_nframes_t, void* arg) {
  auto* self = static_cast<JackSleeper*>(arg);
  // exchange consumes a one-off request exactly once, and when one is pending the periodic check
  // is skipped for this cycle.
  int ms = self->sleepMs_.exchange(0, std::memory_order_acq_rel);
  if (const int period = self->everyPeriodMs_.load(std::memory_order_acquire); period > 0 && ms == 0) {
    const uint64_t now = jack_get_time();
    // The first periodic cycle only starts the clock. With a period of 500 ms, the first sleep
    // comes in the first cycle at least 500,000 µs later.
    if (self->lastEveryUs_ == 0) self->lastEveryUs_ = now;
    if (now - self->lastEveryUs_ >= static_cast<uint64_t>(period) * 1000) {
      self->lastEveryUs_ = now;
      ms = self->everySleepMs_.load(std::memory_order_relaxed);
    }
  }
  if (ms > 0) {
    self->asleep_.store(true, std::memory_order_release);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    self->asleep_.store(false, std::memory_order_release);
  }
  return 0;
}
