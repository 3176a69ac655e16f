/*
 * Checks how MidiStreamParser cuts incoming packets into whole MIDI messages and passes each one
 * to a callback. One parser keeps its state between feed calls, such as running status and a
 * partly received system exclusive message, so these carry over from one packet to the next. The
 * tests also cover the size limit on an unfinished system exclusive message, and bytes fed from
 * inside the callback while a message is being handled.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/midi/midi_stream_parser.h"
#include "midi_fixture.h"

namespace {

// Copies each message the parser hands on into a ByteList. The caller passes in the parser, so its
// state carries across packets and can be checked afterwards.
MessageList parse(const std::vector<ByteList>& packets, MidiStreamParser& parser) {
  MessageList out;
  for (const auto& p : packets)
    parser.feed(p, [&](std::span<const uint8_t> m) { out.emplace_back(m.begin(), m.end()); });
  return out;
}

struct ParseCase {
  const char* what;
  std::vector<ByteList> packets;
  MessageList messages;
};

TEST(MidiStreamParser, CutsPacketsIntoCompleteMessages) {
  const std::vector<ParseCase> cases = {
      {"several messages in one packet",
       {hex("B0 63 00 B0 62 14 C3 05 F8 90 3C 64")},
       {hex("B0 63 00"), hex("B0 62 14"), hex("C3 05"), hex("F8"), hex("90 3C 64")}},
      {"running status, also across packets",
       {hex("B0 63 00 62 14 06"), hex("00 26 40")},
       {hex("B0 63 00"), hex("B0 62 14"), hex("B0 06 00"), hex("B0 26 40")}},
      {"running status of two-byte messages", {hex("C0 01 02 03")}, {hex("C0 01"), hex("C0 02"), hex("C0 03")}},
      {"system exclusive split over packets, handed on once",
       {hex("F0 01 25"), hex("06"), hex("F7")},
       {hex("F0 01 25 06 F7")}},
      {"real-time bytes inside system exclusive and inside a message",
       {hex("F0 01 F8 25 FE 06 F7 90 F8 3C 64")},
       {hex("F8"), hex("FE"), hex("F0 01 25 06 F7"), hex("F8"), hex("90 3C 64")}},
      {"continuation without a start is dropped", {hex("00 01 F7"), hex("F7")}, {}},
      {"data bytes after a finished message are not appended to it",
       {hex("F0 01 25 06 F7"), hex("05 F7")},
       {hex("F0 01 25 06 F7")}},
      {"a status byte abandons an unfinished system exclusive",
       {hex("F0 01 25 B0 07 64 F7")},
       {hex("B0 07 64")}},
      {"a new F0 replaces an unfinished system exclusive", {hex("F0 01 02 F0 03 F7")}, {hex("F0 03 F7")}},
      {"system exclusive ends running status", {hex("B0 07 64 F0 7E F7 10 20")}, {hex("B0 07 64"), hex("F0 7E F7")}},
      {"one-byte and system common messages",
       {hex("FA F1 10 F2 01 02 F3 04 F6")},
       {hex("FA"), hex("F1 10"), hex("F2 01 02"), hex("F3 04"), hex("F6")}},
      {"a message cut short by the next status is dropped", {hex("90 3C B0 07 64")}, {hex("B0 07 64")}},
      {"empty packets change nothing", {{}, hex("90 3C"), {}, hex("64")}, {hex("90 3C 64")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new parser for each case keeps running status or a half-read system exclusive message from
    // leaking into the next case.
    MidiStreamParser parser;
    EXPECT_EQ(parse(c.packets, parser), c.messages);
  }
}

TEST(MidiStreamParser, AnUnfinishedSystemExclusiveLongerThanTheLimitIsDropped) {
  MidiStreamParser parser;
  ByteList big(MidiStreamParser::MaxSysexBytes + 10, 0x11);
  big[0] = 0xF0;
  // The oversized message is dropped, and the F7 after it has no start, so it is dropped too. Only
  // the short message in the third packet comes out.
  MessageList out = parse({big, hex("F7"), hex("F0 7E F7")}, parser);
  ASSERT_EQ(out.size(), 1u);  // only the small message after it
  EXPECT_EQ(out[0], hex("F0 7E F7"));
  // No bytes are still held, so the buffer of the dropped message has been given up.
  EXPECT_EQ(parser.sysexBytesHeld(), 0u);

  // Right at the limit the message still arrives whole.
  ByteList fits(MidiStreamParser::MaxSysexBytes, 0x22);
  fits[0] = 0xF0;
  // The same parser is used again, which shows it works normally after dropping. MaxSysexBytes
  // bytes including F0, plus the closing F7, pass through as MaxSysexBytes + 1 bytes.
  out = parse({fits, hex("F7")}, parser);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size(), MidiStreamParser::MaxSysexBytes + 1);
}

TEST(MidiStreamParser, BytesFedWhileAMessageIsHandledWaitForThePacketBeforeThem) {
  // An answer that arrives inside the handling of a message (as a loopback
  // instrument does) must neither change the message being handled nor cut
  // into the bytes still waiting behind it.
  MidiStreamParser parser;
  MessageList seen;
  // The sink is a std::function so that the lambda can pass itself to the nested feed call.
  std::function<void(std::span<const uint8_t>)> sink = [&](std::span<const uint8_t> m) {
    const ByteList before(m.begin(), m.end());
    seen.push_back(before);
    // Feeding from inside the callback: the nested message must come out after B0 07 64, which was
    // still waiting in the outer packet.
    if (m[0] == 0xF0 && m[1] == 0x01) parser.feed(hex("F0 02 03 F7"), sink);
    // Compares against the copy taken before the nested feed, so any reuse of the span's storage
    // would show here.
    EXPECT_EQ(ByteList(m.begin(), m.end()), before) << "the message stays intact while handled";
  };
  parser.feed(hex("F0 01 F7 B0 07 64"), sink);
  EXPECT_EQ(seen, (MessageList{hex("F0 01 F7"), hex("B0 07 64"), hex("F0 02 03 F7")}));
}

}  // namespace
