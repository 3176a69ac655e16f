#include "core/midi/framed_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

namespace {

struct Header {
  uint32_t tag;
};
using Ring = FramedRing<Header>;
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(size_t n, uint8_t first) {
  Bytes b(n);
  std::iota(b.begin(), b.end(), first);
  return b;
}

// Takes the first record out; false when there is none.
bool take(Ring& ring, Header& header, Bytes& payload) {
  size_t size = 0;
  if (!ring.front(header, size)) return false;
  payload.assign(size, 0);
  ring.pop(payload);
  return true;
}

// What a ring of 64 bytes does with records pushed and taken in turn: each
// record is its 4-byte length, the 4-byte header and the payload.
TEST(FramedRing, TakesWholeRecordsOnlyAndGivesThemBackExactlyAcrossTheEnd) {
  struct Step {
    const char* what;
    size_t push;         // payload bytes to push (0: none)
    bool pushed;         // whether the push is taken
    size_t takeRecords;  // records to take afterwards
  };
  const std::vector<Step> steps = {
      {"an exact fit fills the ring", 56, true, 0},
      {"a full ring takes nothing, not even an empty payload", 0, false, 1},
      {"after taking, the room is back", 40, true, 0},
      {"one byte more than the room is refused whole", 9, false, 0},
      {"a small one", 2, true, 1},
      {"a record whose header runs across the end of the buffer", 30, true, 2},
      {"an empty payload is a record too", 0, true, 1},
  };
  Ring ring(64);
  ASSERT_EQ(ring.capacity(), 64u);
  std::vector<std::pair<uint32_t, Bytes>> expected;  // in the ring, in order
  uint32_t tag = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const Bytes payload = bytesOf(step.push, static_cast<uint8_t>(tag * 7));
    const size_t freeBefore = ring.freeBytes();
    ++tag;
    const bool pushed = ring.push(Header{tag}, payload);
    EXPECT_EQ(pushed, step.pushed);
    if (pushed) {
      expected.push_back({tag, payload});
      EXPECT_EQ(ring.freeBytes(), freeBefore - Ring::recordBytes(step.push));
    } else {
      EXPECT_EQ(ring.freeBytes(), freeBefore) << "a refused record changes nothing";
    }
    for (size_t n = 0; n < step.takeRecords; ++n) {
      Header h{};
      Bytes got;
      ASSERT_TRUE(take(ring, h, got));
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(h.tag, expected.front().first);
      EXPECT_EQ(got, expected.front().second);
      expected.erase(expected.begin());
    }
  }
  EXPECT_EQ(ring.empty(), expected.empty());
}

TEST(FramedRing, HoldsTheLargestMessageAJackPortCarriesTwiceAndDropSkipsOneWhole) {
  constexpr size_t Largest = 32720;
  Ring ring(2 * Ring::recordBytes(32768));
  const Bytes a = bytesOf(Largest, 1), b = bytesOf(Largest, 2);
  ASSERT_TRUE(ring.push(Header{1}, a));
  ASSERT_TRUE(ring.push(Header{2}, b));
  ring.drop();
  Header h{};
  Bytes got;
  ASSERT_TRUE(take(ring, h, got));
  EXPECT_EQ(h.tag, 2u);
  EXPECT_EQ(got, b);
  EXPECT_TRUE(ring.empty());
  // Once taken, the room is there again, now across the buffer's end.
  ASSERT_TRUE(ring.push(Header{3}, a));
  ASSERT_TRUE(take(ring, h, got));
  EXPECT_EQ(got, a);
}

// One writing and one reading thread, as the JACK callback and the event
// loop: every record arrives whole, once and in order.
TEST(FramedRing, AWriterAndAReaderOnTwoThreadsNeverSeeHalfARecord) {
  constexpr uint32_t Records = 200000;
  Ring ring(1024);
  std::thread writer([&] {
    for (uint32_t n = 0; n < Records;) {
      const Bytes payload(n % 37, static_cast<uint8_t>(n));
      if (ring.push(Header{n}, payload)) ++n;
    }
  });
  uint32_t next = 0;
  bool intact = true;
  while (next < Records && intact) {
    Header h{};
    Bytes got;
    if (!take(ring, h, got)) continue;
    intact = h.tag == next && got == Bytes(next % 37, static_cast<uint8_t>(next));
    ++next;
  }
  writer.join();
  EXPECT_TRUE(intact) << "record " << next - 1 << " arrived damaged or out of order";
  EXPECT_EQ(next, Records);
}

}  // namespace
