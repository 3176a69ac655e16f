#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <jack/types.h>

#include "core/midi/framed_ring.h"

// A JACK client of the tests' own, on libjack alone, that listens to one
// output port as any other program would: it records every event with the
// frame it arrived at, and sums what libjack says was lost in the buffers it
// read (jack_midi_get_lost_event_count), which counts every reservation the
// sender asked for and did not get.
class JackListener {
 public:
  struct Heard {
    int64_t frame;  // JACK's frame time, never wrapping
    std::vector<uint8_t> bytes;
  };

  JackListener();
  ~JackListener();
  JackListener(const JackListener&) = delete;
  JackListener& operator=(const JackListener&) = delete;

  // Joins the listener to `source` ("client:port"); false with `error` set
  // when it cannot.
  bool start(const std::string& source, std::string* error);
  // The listener's port, "client:port" (another listener already on the
  // graph makes the client's name another).
  std::string portName() const;
  // Everything heard since the last call, in order.
  std::vector<Heard> take();
  uint64_t lostEvents() const { return lost_.load(std::memory_order_relaxed); }
  // Events that did not fit the listener's own queue (the test did not take
  // them in time).
  uint64_t overflowed() const { return overflowed_.load(std::memory_order_relaxed); }

 private:
  struct Header {
    uint32_t frame;
  };
  static int process(jack_nframes_t frames, void* self);

  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  FramedRing<Header> heard_{size_t{8} << 20};
  std::atomic<uint64_t> lost_{0};
  std::atomic<uint64_t> overflowed_{0};
  bool sawFrame_ = false;
  int64_t lastFrame_ = 0;  // to unwrap JACK's 32-bit frame time
};
