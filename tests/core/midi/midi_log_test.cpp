/*
 * Checks MidiLog::countedLine. It writes a label, the message's full length in brackets, then up
 * to the asked number of bytes in uppercase hex without leading zeros, each followed by a blank,
 * and ends the line with CR LF.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/midi/midi_log.h"

namespace {

using ByteList = std::vector<uint8_t>;

TEST(MidiLogLines, HexWithoutLeadingZerosEachByteFollowedByABlank) {
  struct Case {
    ByteList bytes;
    size_t shown;
    const char* line;
  };
  const Case cases[] = {
      {{0xB0, 0x63, 0x05}, 3, "TRN (3) B0 63 5 \r\n"},
      {{}, 0, "TRN (0) \r\n"},
      {{0x00, 0x0F, 0x10, 0xFF}, 4, "TRN (4) 0 F 10 FF \r\n"},
      {{0xF0, 0x01, 0x25, 0xF7}, 2, "TRN (4) F0 1 \r\n"},    // the count is the whole length
      {{0xF0, 0x01}, 9, "TRN (2) F0 1 \r\n"},               // more asked than there is
  };
  for (const auto& c : cases)
    EXPECT_EQ(MidiLog::countedLine(MidiLog::SentLabel, c.bytes, c.shown), c.line);
  EXPECT_EQ(MidiLog::countedLine(MidiLog::ReceivedLabel, ByteList{0x90, 0x3C, 0x64}, 3), "REC (3) 90 3C 64 \r\n");
  // With an empty label the line starts straight at the bracketed count, with no leading blank.
  EXPECT_EQ(MidiLog::countedLine("", ByteList{0x05}, 1), "(1) 5 \r\n");
}

}  // namespace
