/*
 * Checks the system-exclusive layer. This covers packing a 256-byte program into 293 seven-bit
 * bytes and back, building program, edit-buffer and request messages under the header held in
 * Declarations::QHEAD, formatting names and hex dumps, and parsing received program, edit-buffer,
 * global and identity messages. Builders must return an empty message rather than a malformed one.
 * Parsers must refuse a message whole, with an error text, when its length, command, device byte
 * or any data byte is wrong. Tests set QHEAD themselves before calling builders.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/program/doruz_program.h"
#include "core/state/declarations.h"
#include "core/sysex/ziz_midi_module.h"
#include "core/sysex/ziz_zip.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace Z = ZIZ_MIDI_Module;

// Because 37 is odd, (i * 37 + 11) mod 256 takes each byte value exactly once across the 256
// positions.
Bytes ramp() {
  Bytes data(256);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  return data;
}

ProgramRef programOf(const Bytes& data) {
  auto p = newProgram();
  p->SetData(data);
  return p;
}

// Packing works in groups of 8: a header byte whose bit i holds the top bit of data byte i,
// followed by the low 7 bits of each byte. For 80 01 FF 7F the header is 0x05 (bits 0 and 2) and
// the data is 00 01 7F 7F. 256 bytes make 36 full groups of 7 plus a last group of 4, so 36 * 8 +
// 5 = 293 bytes.
TEST(Packing, DocumentedExamples) {
  // seven data bytes and their packed group
  Bytes seven = {0x80, 0x01, 0xFF, 0x7F, 0x00, 0x00, 0x00};
  Bytes data(256, 0);
  std::copy(seven.begin(), seven.end(), data.begin());
  Bytes packed = ZIZ_Zip::PackData(data);
  ASSERT_EQ(packed.size(), 293u);
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 8), (Bytes{0x05, 0x00, 0x01, 0x7F, 0x7F, 0x00, 0x00, 0x00}));

  EXPECT_EQ(ZIZ_Zip::PackData(Bytes(256, 0)), Bytes(293, 0));

  Bytes ones = ZIZ_Zip::PackData(Bytes(256, 0xFF));
  ASSERT_EQ(ones.size(), 293u);
  for (size_t g = 0; g < 36; ++g) EXPECT_EQ(ones[8 * g], 0x7F) << "header of group " << g;
  // The last group holds four bytes, so its header has only the low four bits set.
  EXPECT_EQ(ones[288], 0x0F);
  for (size_t i = 0; i < 293; ++i) {
    if (i % 8 != 0) {
      EXPECT_EQ(ones[i], 0x7F) << i;
    }
  }
}

// Covers every constant fill and 50 seeded random programs; each packed byte must stay below 0x80
// to be a legal data byte inside a system-exclusive message.
TEST(Packing, RoundTripForEveryByteValueAndRandomPrograms) {
  std::vector<Bytes> inputs;
  for (int v = 0; v < 256; ++v) inputs.push_back(Bytes(256, static_cast<uint8_t>(v)));
  std::mt19937 rng(7);
  for (int n = 0; n < 50; ++n) {
    Bytes data(256);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    inputs.push_back(data);
  }
  for (const Bytes& data : inputs) {
    Bytes packed = ZIZ_Zip::PackData(data);
    for (uint8_t b : packed) ASSERT_LT(b, 0x80);
    EXPECT_EQ(ZIZ_Zip::UnPackData(packed), data);
  }
}

TEST(Packing, MalformedInputIsRefusedOrNormalised) {
  // unpacking: only exactly 293 data bytes
  for (size_t size : {0u, 1u, 292u, 294u, 600u}) EXPECT_TRUE(ZIZ_Zip::UnPackData(Bytes(size, 0)).empty()) << size;
  Bytes damaged = ZIZ_Zip::PackData(ramp());
  // A top bit set anywhere in the packed data must make unpacking refuse the whole block.
  damaged[100] |= 0x80;
  EXPECT_TRUE(ZIZ_Zip::UnPackData(damaged).empty());
  // packing: always 293 bytes; a short input counts as padded with zeros,
  // a long one as cut to 256
  Bytes shortData = {0x81, 0x02};
  Bytes padded(256, 0);
  padded[0] = 0x81;
  padded[1] = 0x02;
  EXPECT_EQ(ZIZ_Zip::PackData(shortData), ZIZ_Zip::PackData(padded));
  Bytes longData = ramp();
  // Bytes past 256, here filled with 0xFF, must not reach the packed result.
  longData.resize(300, 0xFF);
  EXPECT_EQ(ZIZ_Zip::PackData(longData), ZIZ_Zip::PackData(ramp()));
}

struct ModelCase {
  int model;
  uint8_t id;
};
// Model number and the device byte its header is expected to carry: 37 gives 0x25 and 39 gives
// 0x27.
const ModelCase kModels[] = {{37, 0x25}, {39, 0x27}};

// A program dump is F0 01 id 02 bank slot, then the packed data, then F7; the edit-buffer dump
// drops bank and slot and uses command 03.
TEST(Builders, ProgramAndEditBufferDumpsForBothModels) {
  const Bytes data = ramp();
  const Bytes packed = ZIZ_Zip::PackData(data);
  for (const ModelCase& m : kModels) {
    Declarations::QHEAD = Z::headerFor(m.model);
    struct Slot {
      int bank, slot;
    };
    for (Slot s : {Slot{0, 0}, Slot{1, 127}, Slot{2, 64}}) {
      Bytes expected = {0xF0, 0x01, m.id, 0x02, static_cast<uint8_t>(s.bank), static_cast<uint8_t>(s.slot)};
      expected.insert(expected.end(), packed.begin(), packed.end());
      expected.push_back(0xF7);
      EXPECT_EQ(ZIZ_MIDI_Module::Format_Doruz_Program(*programOf(data), s.bank, s.slot), expected) << m.model;
    }
    Bytes edit = {0xF0, 0x01, m.id, 0x03};
    edit.insert(edit.end(), packed.begin(), packed.end());
    edit.push_back(0xF7);
    EXPECT_EQ(ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*programOf(data)), edit) << m.model;
  }
}

TEST(Builders, RequestsForBothModels) {
  struct Case {
    int cmd, bank, program;
    Bytes tail;  // after F0 01 id
  };
  // Command 5 carries bank and program; commands 6 and 14 carry neither, so even bank -5 and
  // program 1000 give a valid message.
  const std::vector<Case> cases = {
      {5, 2, 0, {0x05, 0x02, 0x00, 0xF7}},    {5, 0, 127, {0x05, 0x00, 0x7F, 0xF7}},
      {6, 2, 99, {0x06, 0xF7}},               {6, -5, 1000, {0x06, 0xF7}},
      {14, 1, 1, {0x0E, 0xF7}},
  };
  for (const ModelCase& m : kModels) {
    Declarations::QHEAD = Z::headerFor(m.model);
    for (const Case& c : cases) {
      Bytes expected = {0xF0, 0x01, m.id};
      expected.insert(expected.end(), c.tail.begin(), c.tail.end());
      EXPECT_EQ(Z::DumpRequestMessage(c.cmd, c.bank, c.program), expected) << m.model << " cmd " << c.cmd;
    }
  }
  // The identity request is the universal one and does not depend on QHEAD.
  EXPECT_EQ(Z::IdentityRequestMessage(), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
}

// Each invalid input gives an empty result: no header yet, command 7, a bank or program outside
// 0..127, slot 200, data shorter than 256 bytes, or a program without data.
TEST(Builders, BuildNothingRatherThanABrokenMessage) {
  Declarations::QHEAD.clear();
  EXPECT_TRUE(Z::DumpRequestMessage(6, 0, 0).empty()) << "no header built yet";
  EXPECT_TRUE(ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*programOf(ramp())).empty());

  Declarations::QHEAD = Z::headerFor(37);
  EXPECT_TRUE(Z::DumpRequestMessage(7, 0, 0).empty()) << "unknown command";
  EXPECT_TRUE(Z::DumpRequestMessage(5, 128, 0).empty()) << "bank does not fit a data byte";
  EXPECT_TRUE(Z::DumpRequestMessage(5, 0, -1).empty());
  EXPECT_TRUE(ZIZ_MIDI_Module::Format_Doruz_Program(*programOf(ramp()), 0, 200).empty());
  EXPECT_TRUE(ZIZ_MIDI_Module::Format_Doruz_Program(*programOf(Bytes(100, 1)), 0, 0).empty()) << "short record";
  EXPECT_TRUE(ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*newProgram()).empty()) << "record without data";
}

// Names are cut or padded to 16 bytes, counting bytes rather than characters, so a single-byte
// Latin-1 character counts as one.
TEST(Names, FormatNameKeepsTheFirst16BytesAndPadsWithBlanks) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"", std::string(16, ' ')},
      {"Bass", "Bass            "},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
      {"Caf\xE9 Lead", "Caf\xE9 Lead       "},  // one byte, one Latin-1 character
  };
  for (const Case& c : cases) EXPECT_EQ(Z::Format_Name(c.in), c.out) << c.in;
}

// Bytes are written in upper-case hex without leading zeros, separated by single spaces; an empty
// input gives an empty string.
TEST(Names, DisplayExclWritesHexWithoutLeadingZeros) {
  struct Case {
    Bytes in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{}, ""}, {{0x0A}, "A"}, {{0x00}, "0"}, {{0xF0, 0x01, 0x25, 0x02, 0xF7}, "F0 1 25 2 F7"}, {{0xFF, 0x10}, "FF 10"},
  };
  for (const Case& c : cases) EXPECT_EQ(Z::Display_Excl(c.in), c.out);
}

// A global dump whose 34 value bytes are all 0x7F: each is a legal data byte, but too large for a
// half.
Bytes concat7F() {
  Bytes m = {0xF0, 0x01, 0x27, 0x0F};
  m.insert(m.end(), 34, 0x7F);
  m.push_back(0xF7);
  return m;
}

// Builds a program dump by hand, independent of QHEAD, so the device byte can be set to one the
// parser must reject.
Bytes programDumpBytes(uint8_t id, uint8_t bank, uint8_t slot, const Bytes& data) {
  Bytes msg = {0xF0, 0x01, id, 0x02, bank, slot};
  Bytes packed = ZIZ_Zip::PackData(data);
  msg.insert(msg.end(), packed.begin(), packed.end());
  msg.push_back(0xF7);
  return msg;
}

// A whole dump is 6 leading bytes, 293 packed bytes and F7, 300 in all. Any other length, device
// byte 0x26, a top-bit byte inside, a missing F7 or a different command must fail with a non-empty
// error.
TEST(Parsers, ProgramDumpIsReadOnlyWhenWholeAndClean) {
  const Bytes data = ramp();
  const Bytes good = programDumpBytes(0x27, 1, 127, data);
  auto ok = Z::parseProgramDump(good);
  ASSERT_TRUE(ok) << ok.error;
  EXPECT_EQ(ok.value->deviceId, 0x27);
  EXPECT_EQ(ok.value->bank, 1);
  EXPECT_EQ(ok.value->slot, 127);
  EXPECT_EQ(ok.value->data, data);

  struct Bad {
    const char* what;
    Bytes msg;
  };
  Bytes truncated(good.begin(), good.end() - 1);
  Bytes overlong = good;
  overlong.insert(overlong.end() - 1, 0x00);
  Bytes wrongDevice = programDumpBytes(0x26, 1, 127, data);
  Bytes statusInside = good;
  // 0x90 is a MIDI note-on status byte, which has no place inside a system-exclusive message.
  statusInside[150] = 0x90;
  Bytes clockInside = good;
  clockInside[42] = 0xF8;  // a real-time byte belongs to no message
  Bytes noEnd = good;
  noEnd.back() = 0x00;
  Bytes editDump = {0xF0, 0x01, 0x25, 0x03};
  const std::vector<Bad> bad = {
      {"empty", {}}, {"truncated", truncated}, {"over-long", overlong}, {"wrong device", wrongDevice},
      {"status byte inside", statusInside}, {"real-time byte inside", clockInside}, {"no end", noEnd}, {"other command", editDump},
  };
  for (const Bad& b : bad) {
    auto r = Z::parseProgramDump(b.msg);
    EXPECT_FALSE(r) << b.what;
    EXPECT_FALSE(r.error.empty()) << b.what;
  }
}

// The edit-buffer dump is 298 bytes, so its first 297 lack the closing F7 and are refused.
TEST(Parsers, EditBufferGlobalAndIdentityReplies) {
  Declarations::QHEAD = Z::headerFor(37);
  const Bytes edit = ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*programOf(ramp()));
  auto e = Z::parseEditBufferDump(edit);
  ASSERT_TRUE(e) << e.error;
  EXPECT_EQ(e.value->deviceId, 37);
  EXPECT_EQ(e.value->data, ramp());
  EXPECT_FALSE(Z::parseEditBufferDump(std::span(edit).first(297)));

  Bytes global = {0xF0, 0x01, 0x27, 0x0F};
  // Each value arrives as two bytes, low half first, giving value = low + 16 * high: for i = 5 the
  // bytes are 5 and 1, which read back as 21.
  for (int i = 0; i < 17; ++i) {
    global.push_back(static_cast<uint8_t>(i % 16));  // low half first
    global.push_back(static_cast<uint8_t>(i / 4));
  }
  global.push_back(0xF7);
  auto g = Z::parseGlobalDump(global);
  ASSERT_TRUE(g) << g.error;
  ASSERT_EQ(g.value->values.size(), 17u);
  EXPECT_EQ(g.value->values[0], 0);
  // For i = 16 the bytes are 0 and 4, which read back as 64.
  EXPECT_EQ(g.value->values[16], 0 + 16 * 4);
  EXPECT_EQ(g.value->values[5], 5 + 16 * 1);
  // Keeping 20 bytes leaves 16 value bytes, fewer than the 34 that 17 values need.
  Bytes shortGlobal(global.begin(), global.begin() + 20);
  shortGlobal.push_back(0xF7);
  EXPECT_FALSE(Z::parseGlobalDump(shortGlobal)) << "fewer than 34 value bytes";

  // In this reply the family byte sits at offset 6, the main version at offset 10, and the voice
  // version, minor then major, at offsets 11 and 12.
  const Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x25, 0x01, 0x00, 0x00, 0x12, 0x05, 0x02, 0x00, 0xF7};
  auto id = Z::parseIdentityReply(reply);
  ASSERT_TRUE(id) << id.error;
  EXPECT_EQ(id.value->family, 0x25);
  EXPECT_EQ(id.value->mainVersion, 0x12);
  EXPECT_EQ(id.value->voiceMinor, 5);
  EXPECT_EQ(id.value->voiceMajor, 2);
  // Without the F7, or with one version byte missing, the reply is refused.
  EXPECT_FALSE(Z::parseIdentityReply(std::span(reply).first(13)));
  Bytes fourteen(reply.begin(), reply.begin() + 13);
  fourteen.push_back(0xF7);
  EXPECT_FALSE(Z::parseIdentityReply(fourteen)) << "the universal reply has four version bytes";
  EXPECT_FALSE(Z::parseIdentityReply(Z::IdentityRequestMessage())) << "a request is not a reply";
}

// Every received message is refused whole when any byte between F0 and F7
// has its top bit set, whatever the message (the identity reply included),
// and a global dump is refused when a value half is above 15.
TEST(Parsers, RefuseTopBitBytesInsideAndGlobalHalvesOutOfRange) {
  // Model 37 gives the header with device byte 0x25, matching the dumps built below.
  Declarations::QHEAD = Z::headerFor(0x25);
  const Bytes program = programDumpBytes(0x25, 2, 5, ramp());
  const Bytes edit = ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*programOf(ramp()));
  Bytes global = {0xF0, 0x01, 0x25, 0x0F};
  for (int i = 0; i < 34; ++i) global.push_back(static_cast<uint8_t>(i % 16));
  global.push_back(0xF7);
  const Bytes identity = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x27, 0x01, 0x00, 0x00, 0x21, 0x05, 0x01, 0x00, 0xF7};

  using Parse = bool (*)(const Bytes&);
  struct Case {
    const char* what;
    // Capture-free lambdas convert to this plain function pointer, so each case can carry its own
    // parser.
    Parse parse;
    Bytes good;
    std::vector<size_t> positions;  // where a damaged byte goes
  };
  // Positions span framing and data. For the program dump they are the manufacturer byte, bank,
  // slot, the first and a middle packed byte, and 298, the last byte before F7.
  const std::vector<Case> cases = {
      {"program dump", [](const Bytes& m) { return bool(Z::parseProgramDump(m)); }, program, {1, 4, 5, 6, 150, 298}},
      {"edit-buffer dump", [](const Bytes& m) { return bool(Z::parseEditBufferDump(m)); }, edit, {2, 3, 4, 296}},
      {"global dump", [](const Bytes& m) { return bool(Z::parseGlobalDump(m)); }, global, {1, 4, 37}},
      {"identity reply", [](const Bytes& m) { return bool(Z::parseIdentityReply(m)); }, identity, {2, 6, 10, 11, 12, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.parse(c.good));
    // 0x80 is the smallest byte with the top bit set, 0xF8 a real-time byte and 0xFF the largest
    // byte; each replaces one good byte in turn.
    for (size_t at : c.positions)
      for (uint8_t bad : {uint8_t{0x80}, uint8_t{0xF8}, uint8_t{0xFF}}) {
        Bytes m = c.good;
        m[at] = bad;
        EXPECT_FALSE(c.parse(m)) << "byte " << at << " = " << int(bad);
      }
  }

  struct Global {
    const char* what;
    uint8_t value;
    bool accepted;
  };
  // A half is accepted up to 0x0F; 0x10 and above are refused even though they are legal data
  // bytes.
  const Global halves[] = {{"0F: the largest half", 0x0F, true}, {"10", 0x10, false}, {"7F", 0x7F, false}};
  for (const Global& g : halves) {
    // Offsets 4 and 5 are the two halves of the first value, and 37 is the last half before F7.
    for (size_t at : {size_t{4}, size_t{5}, size_t{37}}) {
      Bytes m = global;
      m[at] = g.value;
      EXPECT_EQ(bool(Z::parseGlobalDump(m)), g.accepted) << g.what << " at " << at;
    }
  }
  // If halves were not range-checked, each pair would read as 127 + 16 * 127 = 2159.
  EXPECT_FALSE(Z::parseGlobalDump(concat7F())) << "seventeen 7F pairs are not the value 2159";
}

}  // namespace
