/*
 * Places messages on a frame-cycled MIDI port: FrameCount extends each cycle's 32-bit first frame
 * into a 64-bit count from 0, framesOf turns microseconds into frames, and offsetInCycle uses both
 * to pick an offset or defer the message.
 */
#include "core/midi/wire_placement.h"

#include <algorithm>
#include <cmath>

namespace WirePlacement {

int64_t FrameCount::advance(uint32_t frameTime) {
  // The difference of two 32-bit frame times is right across the wrap.
  if (started_) count_ += static_cast<uint32_t>(frameTime - last_);
  started_ = true;
  last_ = frameTime;
  return count_;
}

int64_t framesOf(uint32_t microseconds, double sampleRate) {
  // For example, 320 microseconds at 48000 Hz is 15.36 frames, which rounds up to 16.
  return static_cast<int64_t>(std::ceil(static_cast<double>(microseconds) * sampleRate / 1e6));
}

std::optional<uint32_t> offsetInCycle(int64_t cycleStart, uint32_t frames, std::optional<int64_t> previous,
                                      int64_t spacing) {
  const int64_t due = previous ? std::max(cycleStart, *previous + std::max<int64_t>(spacing, 0)) : cycleStart;
  if (due - cycleStart >= static_cast<int64_t>(frames)) return std::nullopt;
  return static_cast<uint32_t>(due - cycleStart);
}

}  // namespace WirePlacement
