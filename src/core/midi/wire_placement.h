#pragma once

#include <cstdint>
#include <optional>

// Where a message goes out on a MIDI port that is written one cycle of
// frames at a time (JACK's). Everything counts in frames, as every listener
// on the graph counts them, and nothing counts the moment a message was
// handed over: a cycle that ran late, or a server that stalled, then strikes
// only the messages that were waiting for it, never the ones after.
namespace WirePlacement {

// JACK's frame time has 32 bits and wraps about once a day at 48 kHz; this
// counts on past the wrap. Fed each cycle's first frame, in order.
class FrameCount {
 public:
  int64_t advance(uint32_t frameTime);

 private:
  bool started_ = false;
  uint32_t last_ = 0;
  int64_t count_ = 0;
};

// A spacing in microseconds as whole frames at the sample rate, rounded up
// so that the spacing on the wire is never shorter than asked.
int64_t framesOf(uint32_t microseconds, double sampleRate);

// The offset into the cycle that begins at `cycleStart` and lasts `frames`
// at which a message goes out: its first frame, unless the message before it
// on the port (out at `previous`) asked for `spacing` frames after it; none
// when that spacing ends in a later cycle.
std::optional<uint32_t> offsetInCycle(int64_t cycleStart, uint32_t frames, std::optional<int64_t> previous,
                                      int64_t spacing);

}  // namespace WirePlacement
