// ThreadSanitizer builds only: a test program with several JACK clients in
// it (the program's, the emulated instrument's, a listener) hands port
// buffers from one client's cycle to the next. The server keeps that order
// through futexes in shared memory, which TSan cannot see, so every process
// callback is wrapped to tell it: each cycle begins after the one before
// it, of whichever client, has ended.
//
// Linked with -Wl,--wrap=jack_set_process_callback (tests/sanitizer/CMakeLists.txt).
#include <jack/jack.h>
#include <sanitizer/tsan_interface.h>

extern "C" int __real_jack_set_process_callback(jack_client_t* client, JackProcessCallback callback, void* arg);

namespace {

struct ProcessCallback {
  JackProcessCallback callback;
  void* arg;
};

char cycleOrder;  // only its address counts

int inCycleOrder(jack_nframes_t frames, void* arg) {
  const auto* process = static_cast<const ProcessCallback*>(arg);
  __tsan_acquire(&cycleOrder);
  const int result = process->callback(frames, process->arg);
  __tsan_release(&cycleOrder);
  return result;
}

}  // namespace

extern "C" int __wrap_jack_set_process_callback(jack_client_t* client, JackProcessCallback callback, void* arg) {
  // Kept for good: a client may be called until it is closed, and a test
  // program opens only a few.
  auto* process = new ProcessCallback{callback, arg};
  return __real_jack_set_process_callback(client, &inCycleOrder, process);
}
