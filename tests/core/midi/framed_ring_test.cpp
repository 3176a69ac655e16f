#include "core/midi/framed_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <string>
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
  ASSERT_EQ(ring.capacity(), 131072u);  // where the records below fall counts on it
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
  // Once taken, the room is there again. Each record takes 32,728 bytes, so
  // the third from here (at 130,912) runs across the buffer's end, its
  // payload split 152 bytes in.
  for (const uint32_t tag : {3u, 4u, 5u}) {
    const Bytes payload = bytesOf(Largest, static_cast<uint8_t>(tag));
    ASSERT_TRUE(ring.push(Header{tag}, payload));
    ASSERT_TRUE(take(ring, h, got));
    EXPECT_EQ(h.tag, tag);
    EXPECT_EQ(got, payload);
  }
}

// Pushes a record of 48 bytes into a new 64-byte ring so that it starts at
// byte `start` of the buffer, and takes it back.
void roundTripStartingAt(size_t start) {
  const Header header{0x04030201};
  const Bytes payload = bytesOf(40, 1);
  Ring ring(64);
  ASSERT_EQ(ring.capacity(), 64u);
  // A new ring starts at the buffer's start; fillers pushed and taken move
  // it on. A record takes at least 8 bytes, so a start below that is
  // reached in two records, once round.
  std::vector<size_t> fillers;
  if (start >= Ring::recordBytes(0)) {
    fillers = {start};
  } else if (start > 0) {
    fillers = {32, 32 + start};
  }
  for (const size_t filler : fillers) {
    Header h{};
    Bytes got;
    ASSERT_TRUE(ring.push(Header{0}, Bytes(filler - Ring::recordBytes(0), 0xEE)));
    ASSERT_TRUE(take(ring, h, got));
  }
  ASSERT_TRUE(ring.push(header, payload));
  EXPECT_EQ(ring.freeBytes(), 64 - Ring::recordBytes(payload.size()));
  Header h{};
  size_t size = 0;
  ASSERT_TRUE(ring.front(h, size));
  EXPECT_EQ(h.tag, header.tag);
  ASSERT_EQ(size, payload.size());  // before reading that many bytes
  Bytes got(size);
  ring.pop(got);
  EXPECT_EQ(got, payload);
  EXPECT_TRUE(ring.empty());
}

// The record started at each byte of the buffer: the buffer's end splits its
// length (starts 61 to 63), its header (57 to 59) or its payload (17 to 55),
// or falls between them. A split copied back in the wrong order or place
// changes the bytes.
TEST(FramedRing, ARecordComesBackExactlyWhereverTheBuffersEndSplitsIt) {
  for (size_t start = 0; start < 64; ++start) {
    SCOPED_TRACE("the record starts at byte " + std::to_string(start));
    roundTripStartingAt(start);
  }
}

// One writing and one reading thread, as the JACK callback and the event
// loop: every record arrives whole, once and in order.
TEST(FramedRing, AWriterAndAReaderOnTwoThreadsNeverSeeHalfARecord) {
  constexpr uint32_t Records = 200000;
  Ring ring(1024);
  // A reader that stops at a damaged record stops the writer too, which
  // would otherwise wait for room forever.
  std::atomic<bool> readerStopped{false};
  std::thread writer([&] {
    for (uint32_t n = 0; n < Records && !readerStopped;) {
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
  readerStopped = true;
  writer.join();
  EXPECT_TRUE(intact) << "record " << next - 1 << " arrived damaged or out of order";
  EXPECT_EQ(next, Records);
}

}  // namespace
