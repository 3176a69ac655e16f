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
  if (const int ms = self->sleepMs_.exchange(0, std::memory_order_acq_rel); ms > 0) {
    self->asleep_.store(true, std::memory_order_release);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    self->asleep_.store(false, std::memory_order_release);
  }
  return 0;
}
