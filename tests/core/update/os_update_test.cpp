#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/update/os_update.h"

namespace {

using ByteList = std::vector<uint8_t>;

TEST(OsUpdateFile, CompleteMessagesAreCutAtTheirEnds) {
  const ByteList file = {0xF0, 0x01, 0x25, 0x40, 0xF7, 0xF0, 0x00, 0xF7, 0xF0, 0x7F, 0x00, 0xF7};
  const auto check = OsUpdate::checkFile(file);
  ASSERT_TRUE(check.ok()) << check.error;
  ASSERT_EQ(check.messages.size(), 3u);
  const std::pair<size_t, size_t> expected[] = {{0, 5}, {5, 3}, {8, 4}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(check.messages[i].offset, expected[i].first) << i;
    EXPECT_EQ(check.messages[i].length, expected[i].second) << i;
  }
}

// Anything but complete system-exclusive messages end to end is refused, and
// the reason names where the file goes wrong.
TEST(OsUpdateFile, AnythingElseIsRefusedWithTheReason) {
  struct Case {
    const char* what;
    ByteList file;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "the file is empty"},
      {"text named .syx", {'O', 'S', ' ', '1'}, "byte 1 (4F) lies outside"},
      {"a byte after the last message", {0xF0, 0x01, 0xF7, 0x00}, "byte 4 (00) lies outside"},
      {"cut short", {0xF0, 0x01, 0xF7, 0xF0, 0x01, 0x02}, "starts at byte 4 has no end (F7)"},
      {"a lone F7", {0xF7}, "byte 1 (F7) lies outside"},
      {"a note inside", {0xF0, 0x01, 0x90, 0x40, 0xF7}, "holds the byte 90 at byte 3"},
      {"a clock byte inside", {0xF0, 0x01, 0xF8, 0xF7}, "holds the byte F8 at byte 3"},
      {"a second start inside", {0xF0, 0x01, 0xF0, 0xF7}, "holds the byte F0 at byte 3"},
      {"a short message between", {0xF0, 0x01, 0xF7, 0xB0, 0x63, 0x05, 0xF0, 0x01, 0xF7}, "byte 4 (B0) lies outside"},
      {"an empty message", {0xF0, 0x01, 0xF7, 0xF0, 0xF7, 0xF0, 0x01, 0xF7},
       "the message that starts at byte 4 is empty (F0 F7 with nothing between)"},
      {"nothing but empty messages", {0xF0, 0xF7, 0xF0, 0xF7}, "starts at byte 1 is empty"},
  };
  for (const auto& c : cases) {
    const auto check = OsUpdate::checkFile(c.file);
    EXPECT_FALSE(check.ok()) << c.what;
    EXPECT_NE(check.error.find(c.reason), std::string::npos) << c.what << ": " << check.error;
    EXPECT_TRUE(check.messages.empty()) << c.what;
  }
}

// A file far larger than any update is refused by its size alone; up to the
// bound, its messages decide.
TEST(OsUpdateFile, AFileFarLargerThanAnyUpdateIsRefusedByItsSize) {
  struct Case {
    std::uintmax_t size;
    bool refused;
  };
  const Case cases[] = {{100'000, false}, {OsUpdate::LargestFile, false}, {OsUpdate::LargestFile + 1, true},
                        {std::uintmax_t{2} << 30, true}};
  for (const auto& c : cases) {
    const std::string why = OsUpdate::sizeError(c.size);
    EXPECT_EQ(!why.empty(), c.refused) << c.size;
    if (c.refused) {
      EXPECT_NE(why.find("it is " + std::to_string(c.size) + " bytes long, far more than any operating-system update "
                         "(at most 4194304 bytes)"),
                std::string::npos)
          << why;
    }
  }
  // Whole messages of the largest size pass; one byte more is refused before the messages are looked at.
  ByteList largest(OsUpdate::LargestFile, 0x01);
  for (size_t at = 0; at < largest.size(); at += 1000) {
    largest[at] = 0xF0;
    largest[std::min(at + 999, largest.size() - 1)] = 0xF7;
  }
  EXPECT_TRUE(OsUpdate::checkFile(largest).ok()) << OsUpdate::checkFile(largest).error;
  largest.push_back(0x00);
  const auto check = OsUpdate::checkFile(largest);
  EXPECT_EQ(check.error, OsUpdate::sizeError(largest.size()));
  EXPECT_TRUE(check.messages.empty());
}

// Over an output that carries at most `limit` bytes in one message, the
// first longer message is named by its number, where it starts and its length.
TEST(OsUpdateFile, TheFirstMessageLongerThanTheOutputCarriesIsNamed) {
  const std::vector<OsUpdate::MessageSpan> messages = {
      {0, 16000}, {16000, 16379}, {32379, 16380}, {48759, 17000}, {65759, 50}};
  struct Case {
    size_t limit;
    const char* reason;  // empty: every message fits
  };
  const Case cases[] = {
      {16379, "message 3 of 5, from byte 32380, is 16380 bytes long, and the MIDI output in use carries at most "
              "16379 bytes in one message"},
      {16000, "message 2 of 5, from byte 16001, is 16379 bytes long"},
      {17000, ""},
      {SIZE_MAX, ""},
      {49, "message 1 of 5, from byte 1, is 16000 bytes long"},
  };
  for (const auto& c : cases) {
    const std::string why = OsUpdate::firstTooLong(messages, c.limit);
    if (*c.reason == '\0') {
      EXPECT_EQ(why, "") << c.limit;
    } else {
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.limit << ": " << why;
    }
  }
}

// 0.352 ms a byte in whole seconds from the start of the send; whatever the
// send itself took, counted in whole seconds, comes off.
TEST(OsUpdatePacing, TheWaitAfterTheSend) {
  struct Case {
    size_t bytes;
    int64_t elapsedMs;
    int64_t waitSeconds;
    int64_t remainingMs;
  };
  const Case cases[] = {
      {100'000, 0, 35, 35'000},     // 35.2 s: the fraction is dropped
      {100'000, 2'999, 35, 33'000}, // 2.999 s of sending count as 2
      {100'000, 35'000, 35, 0},
      {100'000, 60'000, 35, 0},     // a send slower than the wait adds nothing
      {2'840, 0, 0, 0},             // 0.99968 s: no wait at all
      {2'841, 0, 1, 1'000},         // 1.000032 s
      {1, 0, 0, 0},
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OsUpdate::waitSeconds(c.bytes), c.waitSeconds) << c.bytes;
    EXPECT_EQ(OsUpdate::remainingWaitMs(c.bytes, c.elapsedMs), c.remainingMs) << c.bytes << " after " << c.elapsedMs;
  }
}

}  // namespace
