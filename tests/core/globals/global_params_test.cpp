/*
 * Tests the global parameter tables for the Desktop and Keyboard models. It covers row shape, how
 * received NRPN numbers map back to store indexes, the send-channel rule, and the values and
 * captions a control shows. It also covers the Keyboard channel-change series and storing a
 * 39-byte global dump into MAIN_PAR. The dump tests fill MAIN_PAR with -1 first, so any index
 * written stands out.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/globals/global_params.h"
#include "core/globals/global_store.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_midi_module.h"

namespace {

namespace G = GlobalParams;
using Bytes = std::vector<uint8_t>;
constexpr int Desktop = ModuleNew::DesktopModel;
constexpr int Keyboard = ModuleNew::KeyboardModel;

// Indexes and NRPN numbers are unique within a model and numbers lie in 384 to 410. A popup has
// max+1 items, and a check box has max 1. A slider's caption offset is half its max, and only a
// check box has no label.
TEST(GlobalTables, RowsAreWellFormedForBothModels) {
  for (int model : {Desktop, Keyboard}) {
    SCOPED_TRACE(model);
    std::set<int> indexes, numbers;
    for (const G::GlobalRow& row : G::rowsFor(model)) {
      SCOPED_TRACE(row.index);
      EXPECT_TRUE(indexes.insert(row.index).second);
      EXPECT_GE(row.index, 0);
      EXPECT_LT(row.index, G::StoreSize);
      EXPECT_TRUE(numbers.insert(row.nrpn).second) << "NRPN " << row.nrpn << " sent for two indexes";
      EXPECT_GE(row.nrpn, 384);
      EXPECT_LE(row.nrpn, 410);
      if (row.control == G::ControlKind::Popup) {
        EXPECT_EQ(static_cast<int>(row.items.size()), row.max + 1);
      }
      if (row.control == G::ControlKind::Check) {
        EXPECT_EQ(row.max, 1);
      }
      if (row.control == G::ControlKind::Slider) {
        EXPECT_EQ(row.captionOffset * 2, row.max) << "shown around 0";
      }
      EXPECT_EQ(row.labelNumber == G::NoLabel, row.control == G::ControlKind::Check);
    }
  }
  // Model 0 has no table.
  EXPECT_TRUE(G::rowsFor(0).empty());
  EXPECT_EQ(G::rowOf(Desktop, 10), nullptr) << "Local Control is the Keyboard's";
}

// Every number a model sends comes back to the same index, except the
// Desktop's Balance Tweak (403), which it sends but does not take.
TEST(GlobalTables, ReceiveMapInvertsTheSendNumbers) {
  for (int model : {Desktop, Keyboard}) {
    SCOPED_TRACE(model);
    std::map<int, int> sent;  // nrpn -> index
    for (const G::GlobalRow& row : G::rowsFor(model)) sent[row.nrpn] = row.index;
    std::map<int, int> taken;
    // The scan runs wider than 384 to 410 so a number taken outside the send range would also
    // show.
    for (int n = 370; n <= 420; ++n)
      if (const int index = G::indexOfReceived(model, n); index != G::NoIndex) taken[n] = index;
    if (model == Desktop) sent.erase(403);
    EXPECT_EQ(taken, sent);
  }
}

TEST(GlobalTables, ReceivedNumbersWhereTheModelsDiffer) {
  struct Case {
    int nrpn, desktop, keyboard;
  };
  const Case cases[] = {
      {405, 8, G::NoIndex},   // Audio Out on the Desktop only
      {406, 9, 8},            // MIDI Out Select at different indexes
      {403, G::NoIndex, 20},  // Balance Tweak taken by the Keyboard only
      {392, 21, G::NoIndex},  // MIDI Program Change
      {387, G::NoIndex, 9},   // Poly Chain
      {400, G::NoIndex, 11},  // the Keyboard's Audio Out
      {396, 14, 14},
      {401, G::NoIndex, G::NoIndex},
      {383, G::NoIndex, G::NoIndex},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(G::indexOfReceived(Desktop, c.nrpn), c.desktop) << c.nrpn;
    EXPECT_EQ(G::indexOfReceived(Keyboard, c.nrpn), c.keyboard) << c.nrpn;
  }
  EXPECT_EQ(G::indexOfReceived(0, 384), G::NoIndex) << "no model, nothing taken";
}

TEST(GlobalValues, SendChannelRule) {
  // Values 0 and 1 both go to channel 0 and n otherwise to n-1, held to 0 to 15: -3 gives 0, and
  // 17 and 2159 give 15.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {5, 4}, {16, 15}, {-3, 0}, {17, 15}, {2159, 15}};
  for (auto [value, channel] : cases) EXPECT_EQ(G::sendChannel(value), channel) << value;
}

TEST(GlobalValues, WhatAControlShowsStaysInsideItsRange) {
  struct Case {
    int model, index, stored, shown;
    const char* caption;  // sliders only
  };
  // A stored value is held into 0 to max before showing. The caption is the shown value minus the
  // offset, so Keyboard index 0 stored 26 shows 24 and reads 24-12 = "12", and index 1 stored 2159
  // shows 100 and reads "50".
  const Case cases[] = {
      {Desktop, 0, 0, 0, "-12"},     {Desktop, 0, 24, 24, "12"},   {Desktop, 0, 12, 12, "0"},
      {Desktop, 1, 50, 50, "0"},     {Desktop, 1, 0, 0, "-50"},    {Keyboard, 20, 0, 0, "-14"},
      {Keyboard, 20, 28, 28, "14"},  {Keyboard, 20, 14, 14, "0"},  {Keyboard, 0, 26, 24, "12"},
      {Keyboard, 1, 2159, 100, "50"}, {Keyboard, 0, -4, 0, "-12"},
      {Desktop, 3, 9, 3, nullptr},   {Keyboard, 9, 6, 6, nullptr}, {Keyboard, 9, 7, 6, nullptr},
      {Keyboard, 2, 200, 16, nullptr}, {Desktop, 6, 2, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + "/" + std::to_string(c.index) + "=" + std::to_string(c.stored));
    const G::GlobalRow* row = G::rowOf(c.model, c.index);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(G::shownValue(*row, c.stored), c.shown);
    if (c.caption) {
      EXPECT_EQ(G::captionOf(*row, c.stored), c.caption);
    }
  }
  EXPECT_TRUE(G::ticked(1));
  EXPECT_FALSE(G::ticked(2)) << "a check box is on for 1 only";
  EXPECT_FALSE(G::ticked(0));
}

using Messages = std::vector<G::ControllerMessage>;

// Data entry MSB 6 with value 0, then LSB 38 with the value, on each channel from..to inclusive.
Messages pairsOn(int from, int to, uint8_t value) {
  Messages out;
  for (int c = from; c <= to; ++c) {
    out.push_back({static_cast<uint8_t>(0xB0 + c), 6, 0});
    out.push_back({static_cast<uint8_t>(0xB0 + c), 38, value});
  }
  return out;
}

Messages join(std::initializer_list<Messages> parts) {
  Messages out;
  for (const Messages& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(KeyboardChannelChange, ExactSeries) {
  struct Case {
    int oldChannel, value;
    Messages expected;
  };
  const Case cases[] = {
      // to channel 5 from channel 1: NRPN 386 on B0, then B0..B5 and B5..BF
      {0, 5, join({{{0xB0, 99, 3}, {0xB0, 98, 2}, {0xB0, 6, 0}, {0xB0, 38, 5}}, pairsOn(0, 5, 5), pairsOn(5, 15, 5)})},
      // to channel 16: one pass over every channel, nothing above BF
      {3, 16, join({{{0xB3, 99, 3}, {0xB3, 98, 2}, {0xB3, 6, 0}, {0xB3, 38, 16}}, pairsOn(0, 15, 16)})},
      // to "All Channels" from channel 5
      {4, 0, join({{{0xB4, 99, 3}, {0xB4, 98, 2}, {0xB4, 6, 0}, {0xB4, 38, 0}}, pairsOn(0, 0, 0), pairsOn(0, 15, 0)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Messages got = G::channelChangeMessages(c.oldChannel, c.value);
    EXPECT_EQ(got, c.expected);
  }
  // To channel 5: 4 NRPN messages plus pairs on 6 and 11 channels, 4+2*17 = 38. To 0: 4+2*(1+16) =
  // 38. To 16: 4+2*16 = 36.
  EXPECT_EQ(G::channelChangeMessages(0, 5).size(), 38u);
  EXPECT_EQ(G::channelChangeMessages(0, 0).size(), 38u);
  EXPECT_EQ(G::channelChangeMessages(0, 16).size(), 36u);
}

// ---- the dump -----------------------------------------------------------

// A dump of 17 values, each sent as low and high nibble.
Bytes dumpOf(int device, const std::vector<int>& values) {
  // Header F0 01 device 0F, two bytes per value, then F7: 17 values give 4+34+1 = 39 bytes.
  Bytes m{0xF0, 0x01, static_cast<uint8_t>(device), 0x0F};
  for (int v : values) {
    m.push_back(static_cast<uint8_t>(v & 0x0F));
    m.push_back(static_cast<uint8_t>(v >> 4));
  }
  m.push_back(0xF7);
  return m;
}

// Values inside the range of each index of the model that owns it.
const std::vector<int> SomeValues = {19, 73, 11, 2, 1, 3, 1, 0, 1, 5, 1, 0, 2, 3, 4, 1, 2};

class GlobalDumpTest : public ::testing::Test {
 protected:
  // Every index starts at -1, a value no dump writes, so untouched indexes are easy to tell.
  void SetUp() override { PGlobals_Module::MAIN_PAR.fill(-1); }
};

TEST_F(GlobalDumpTest, RequestForEachModel) {
  for (int model : {Desktop, Keyboard}) {
    Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(model);
    // The request carries the model as its device byte and 0E as its command, whatever the other
    // arguments are.
    EXPECT_EQ(ZIZ_MIDI_Module::DumpRequestMessage(14, 2, 127), (Bytes{0xF0, 0x01, static_cast<uint8_t>(model), 0x0E, 0xF7}));
  }
  // The header is cleared so later tests do not inherit it.
  Declarations::QHEAD.clear();
}

TEST_F(GlobalDumpTest, ThirtyNineBytesFillIndexesZeroToSixteenForBothModels) {
  // Both device bytes are accepted, and only indexes 0 to 16 are written.
  for (int device : {0x25, 0x27}) {
    SCOPED_TRACE(device);
    PGlobals_Module::MAIN_PAR.fill(-1);
    const Bytes dump = dumpOf(device, SomeValues);
    ASSERT_EQ(dump.size(), 39u);
    EXPECT_EQ(PGlobals_Module::storeDump(dump), "");
    for (int k = 0; k < G::StoreSize; ++k)
      EXPECT_EQ(PGlobals_Module::MAIN_PAR[static_cast<size_t>(k)], k < 17 ? SomeValues[static_cast<size_t>(k)] : -1)
          << "index " << k;
  }
}

TEST_F(GlobalDumpTest, NibblesMakeTheValue) {
  Bytes dump = dumpOf(0x25, std::vector<int>(17, 0));
  // Low nibble first: 0x0C with high 0 gives 12, and 0x0A with high 1 gives 0x0A + 16 = 26.
  dump[4] = 0x0C;
  dump[5] = 0x00;
  dump[6] = 0x0A;
  dump[7] = 0x01;
  ASSERT_EQ(PGlobals_Module::storeDump(dump), "");
  EXPECT_EQ(PGlobals_Module::MAIN_PAR[0], 12);
  EXPECT_EQ(PGlobals_Module::MAIN_PAR[1], 26);
}

TEST_F(GlobalDumpTest, AMessageThatIsNoWholeDumpChangesNothing) {
  const Bytes good = dumpOf(0x27, SomeValues);
  Bytes oddCount(good.begin(), good.begin() + 37);  // 33 value bytes: the last value has no high half
  oddCount.push_back(0xF7);
  Bytes statusInside = good;
  // A status byte inside the data makes the dump invalid.
  statusInside[9] = 0x90;
  Bytes otherCommand = good;
  // 0E is the request command, not a dump.
  otherCommand[3] = 0x0E;
  Bytes unknownDevice = good;
  // A device byte that is neither model's.
  unknownDevice[2] = 0x26;
  Bytes unended = good;
  // No closing F7.
  unended.back() = 0x00;
  for (const Bytes& bad : {oddCount, statusInside, otherCommand, unknownDevice, unended, Bytes{}, Bytes{0xF0, 0xF7}}) {
    SCOPED_TRACE(ZIZ_MIDI_Module::Display_Excl(bad));
    EXPECT_NE(PGlobals_Module::storeDump(bad), "");
    // A refused dump writes nothing, not even its leading values.
    for (int v : PGlobals_Module::MAIN_PAR) EXPECT_EQ(v, -1);
  }
}

TEST_F(GlobalDumpTest, StoreIgnoresIndexesOutsideIt) {
  // Index 50 is stored, while 51 and -1 fall outside and change nothing.
  PGlobals_Module::storeValue(50, 7);
  PGlobals_Module::storeValue(51, 7);
  PGlobals_Module::storeValue(-1, 7);
  EXPECT_EQ(PGlobals_Module::MAIN_PAR[50], 7);
  int changed = 0;
  for (int v : PGlobals_Module::MAIN_PAR) changed += v != -1;
  EXPECT_EQ(changed, 1);
}

}  // namespace
