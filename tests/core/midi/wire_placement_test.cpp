#include "core/midi/wire_placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr double Rate = 48000;
constexpr uint32_t Period = 256;     // frames a cycle
constexpr uint32_t RestUs = 50000;   // the rest after a system-exclusive message
constexpr int64_t RestFrames = 2400; // the same at 48 kHz

// One output port over successive cycles: a message first seen by the cycle
// starting at `seenAt` goes out in that cycle or in the first later one
// whose frames its spacing allows.
struct Port {
  std::optional<int64_t> previous;
  int64_t place(int64_t seenAt, uint32_t spacingUs) {
    const int64_t spacing = WirePlacement::framesOf(spacingUs, Rate);
    for (int64_t start = seenAt;; start += Period)
      if (const auto offset = WirePlacement::offsetInCycle(start, Period, previous, spacing)) {
        previous = start + *offset;
        return *previous;
      }
  }
};

struct Message {
  int64_t seenAt;      // the first frame of the first cycle that sees it
  uint32_t spacingUs;  // asked for after the message before it
  int64_t expected;    // the frame it goes out at
};

struct Scenario {
  const char* what;
  std::vector<Message> messages;
};

TEST(WirePlacement, EachMessageKeepsOnlyTheSpacingItAskedForFromWhereTheOneBeforeWentOut) {
  const std::vector<Scenario> scenarios = {
      {"a late cycle, then a chain of requests: the lateness is not carried",
       {{0, 0, 0},
        {2560, RestUs, 2560},
        {6656, RestUs, 6656},   // its cycle came 1,536 frames (32 ms) late
        {9216, RestUs, 9216},   // the next request goes at its own cycle's first frame
        {11776, RestUs, 11776}}},
      {"a late dump, then its rest: the rest is kept from where the dump went out",
       {{1024, 0, 1024},
        {2560, RestUs, 1024 + RestFrames},  // due in the cycle after the one that saw it
        {3584, 0, 3584}}},                  // asks for nothing: at its cycle's first frame
      {"a gap longer than any rest asks for nothing more",
       {{0, RestUs, 0}, {480000, RestUs, 480000}, {480000, 1000000, 528000}}},
      {"messages of one cycle keep their order",
       {{512, 0, 512}, {512, 0, 512}, {512, 1000, 560}, {512, 0, 560}}},
      {"a spacing ending exactly at a cycle's end goes at the next cycle's first frame",
       {{0, 0, 0}, {0, 5333, 256}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.what);
    Port port;
    for (size_t i = 0; i < scenario.messages.size(); ++i) {
      const Message& m = scenario.messages[i];
      EXPECT_EQ(port.place(m.seenAt, m.spacingUs), m.expected) << "message " << i;
    }
  }
}

TEST(WirePlacement, SpacingsBecomeWholeFramesRoundedUp) {
  EXPECT_EQ(WirePlacement::framesOf(RestUs, Rate), RestFrames);
  EXPECT_EQ(WirePlacement::framesOf(1, Rate), 1);
  EXPECT_EQ(WirePlacement::framesOf(0, Rate), 0);
  EXPECT_EQ(WirePlacement::framesOf(RestUs, 44100), 2205);
}

// JACK's 32-bit frame time wraps; the count and the spacing go on across it.
TEST(WirePlacement, TheFrameCountAndTheSpacingGoOnAcrossTheWrapOfJacksFrameTime) {
  WirePlacement::FrameCount count;
  const uint32_t beforeWrap = 0xFFFFFF00u;
  EXPECT_EQ(count.advance(beforeWrap), 0);
  // A dump goes out in the cycle before the wrap; its rest ends after it.
  Port port;
  EXPECT_EQ(port.place(0, 0), 0);
  int64_t placed = -1;
  for (uint32_t frameTime = beforeWrap + Period; placed < 0; frameTime += Period) {
    const int64_t start = count.advance(frameTime);
    if (const auto offset =
            WirePlacement::offsetInCycle(start, Period, port.previous, WirePlacement::framesOf(RestUs, Rate)))
      placed = start + *offset;
  }
  EXPECT_EQ(placed, RestFrames);
  // Cycles of other lengths and skipped frames count as JACK counts them.
  WirePlacement::FrameCount other;
  other.advance(0xFFFFFFF0u);
  EXPECT_EQ(other.advance(0x10u), 0x20);
  EXPECT_EQ(other.advance(0x1010u), 0x1020);
}

}  // namespace
