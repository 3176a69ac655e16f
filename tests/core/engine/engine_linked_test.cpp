/*
 * Checks linked edits: with SYNCosc or SYNCenv set, editing one oscillator or envelope member
 * moves its partners by the same change, each clamped to its own range. All members are then
 * stored, shown and sent in a fixed order. LinkedEdit cases seed bytes, apply edits through
 * SendParamChange and compare bytes, messages and main-panel controls. The plain tests cover graph
 * order on both panels, members with no graph, unlinked parameters, GONOT, the unused section
 * window and direct calls outside the link tables.
 */
#include <gtest/gtest.h>

#include "core/engine/engine_rules.h"
#include "core/state/declarations.h"
#include "engine_recorder.h"

namespace {

using Events = std::vector<std::string>;
using Pairs = std::vector<std::pair<int, int>>;  // (data index, byte) or (NRPN, value)
constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

struct LinkCase {
  const char* what;
  int model;
  bool envelopes;  // else oscillators
  Pairs start;
  Pairs edits;     // (data index, value), one send each
  Pairs bytes;     // after the last edit
  Pairs messages;  // every message of every edit, in order
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class LinkedEdit : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkedEdit, PartnersMoveByTheChangeClampedAndSentInFixedOrder) {
  const LinkCase& c = GetParam();
  EngineRecorder rec;
  startModel(c.model, rec);
  for (auto [index, value] : c.start) setEditByte(index, value);
  (c.envelopes ? ModuleNew::SYNCenv : ModuleNew::SYNCosc) = true;

  // Every edit passes Param 0 and NRPN 999. A linked edit sends its members' own numbers, so 999
  // among the messages marks the unlinked path.
  for (auto [index, value] : c.edits) ModuleNew::SendParamChange(1, index, 0, 999, value, true);

  for (auto [index, value] : c.bytes) EXPECT_EQ(editByte(index), value) << c.what << ", byte " << index;
  EXPECT_EQ(rec.nrpns, c.messages) << c.what;
  for (auto [index, value] : c.bytes) EXPECT_EQ(rec.EA.controls[static_cast<size_t>(index)], value) << c.what;
}

// Worked example, "upper bound is not remembered": 0 goes 100→110, so 6 goes 115+10=125 and is
// clamped to 120. When 0 goes back to 100, 6 goes 120−10=110, not 115. In "edited member above its
// range", 0 is asked for 130 and stored as 120, yet 6 moves by the whole 30, from 30 to 60.
INSTANTIATE_TEST_SUITE_P(
    Oscillators, LinkedEdit,
    testing::Values(
        LinkCase{"Desktop oscillator 1 up", DK, false, {{0, 60}, {6, 67}}, {{0, 64}}, {{0, 64}, {6, 71}}, {{0, 64}, {5, 71}}},
        LinkCase{"Keyboard oscillator 2 edited, oscillator 1 still sent first", KB, false, {{0, 60}, {6, 67}}, {{6, 70}},
                 {{0, 63}, {6, 70}}, {{0, 63}, {5, 70}}},
        LinkCase{"upper bound is not remembered", DK, false, {{0, 100}, {6, 115}}, {{0, 110}, {0, 100}},
                 {{0, 100}, {6, 110}}, {{0, 110}, {5, 120}, {0, 100}, {5, 110}}},
        LinkCase{"lower bound", KB, false, {{3, 5}, {9, 2}}, {{3, 1}}, {{3, 1}, {9, 0}}, {{3, 1}, {8, 0}}},
        LinkCase{"edited member above its range: partner moves by the whole change", DK, false, {{0, 100}, {6, 30}},
                 {{0, 130}}, {{0, 120}, {6, 60}}, {{0, 120}, {5, 60}}},
        LinkCase{"sub-oscillators", KB, false, {{5, 10}, {11, 20}}, {{11, 30}}, {{5, 20}, {11, 30}}, {{114, 20}, {115, 30}}},
        LinkCase{"no change still sends both", DK, false, {{1, 50}, {7, 40}}, {{1, 50}}, {{1, 50}, {7, 40}},
                 {{1, 50}, {6, 40}}}));

// Worked example, Desktop attack: 36 goes 20→0, a change of −20, so 28 drops from 5 to 0 (clamped)
// and 65 from 40 to 20. Setting 36 back to 20 adds 20 to each, leaving 28 at 20, not 5. In the
// Desktop amounts case 25 rises by 54, so 33 stops at 127 while 62 reaches 204.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, LinkedEdit,
    testing::Values(
        LinkCase{"Desktop attack to 0 and back: a clamped offset is lost", DK, true, {{28, 5}, {36, 20}, {65, 40}},
                 {{36, 0}, {36, 20}}, {{28, 20}, {36, 20}, {65, 40}},
                 {{23, 0}, {33, 0}, {61, 20}, {23, 20}, {33, 20}, {61, 40}}},
        LinkCase{"Desktop amounts have their own maxima", DK, true, {{25, 200}, {33, 100}, {62, 150}}, {{25, 254}},
                 {{25, 254}, {33, 127}, {62, 204}}, {{20, 254}, {30, 127}, {58, 204}}},
        LinkCase{"Desktop envelope 3 sustain", DK, true, {{30, 100}, {38, 120}, {67, 64}}, {{67, 80}},
                 {{30, 116}, {38, 127}, {67, 80}}, {{25, 116}, {35, 127}, {63, 80}}},
        LinkCase{"Keyboard attack up and back", KB, true, {{28, 120}, {36, 100}, {66, 50}}, {{36, 110}, {36, 100}},
                 {{28, 117}, {36, 100}, {66, 50}}, {{23, 127}, {33, 110}, {61, 60}, {23, 117}, {33, 100}, {61, 50}}},
        LinkCase{"Keyboard amounts", KB, true, {{25, 200}, {33, 120}, {63, 127}}, {{63, 140}},
                 {{25, 213}, {33, 127}, {63, 140}}, {{20, 213}, {30, 127}, {58, 140}}},
        LinkCase{"Keyboard 62 is envelope 3's destination: single send", KB, true, {{25, 10}}, {{62, 5}},
                 {{62, 5}}, {{999, 5}}},
        LinkCase{"Desktop 62 is envelope 3's amount: linked", DK, true, {{25, 10}, {33, 10}, {62, 10}}, {{62, 15}},
                 {{25, 15}, {33, 15}, {62, 15}}, {{20, 15}, {30, 15}, {58, 15}}}));

// One dragged stage moves the same stage on all three graphs, then the three stage controls, on
// the main panel and then on the section window, and only then sends the three messages. Envelope
// 3's release byte is 68 on the Desktop and 69 on the Keyboard.
TEST(LinkedEdit, StageEditsMoveAllThreeGraphsBeforeTheKnobsOnBothPanels) {
  for (int model : {DK, KB}) {
    EngineRecorder rec;
    startModel(model, rec);
    ModuleNew::SYNCenv = true;
    ModuleNew::Win_FlashEA = 1;
    const int env3Release = model == DK ? 68 : 69;
    ModuleNew::SendParamChange(1, 31, -1, 26, 9, true);  // dragged release point of Env0
    const std::string e3 = std::to_string(env3Release);
    EXPECT_EQ(rec.events, (Events{"EA.env 0/3=9", "EA.env 1/3=9", "EA.env 2/3=9", "EA.ctl 31=9", "EA.ctl 39=9",
                                  "EA.ctl " + e3 + "=9", "FEA.env 0/3=9", "FEA.env 1/3=9", "FEA.env 2/3=9",
                                  "FEA.ctl 31=9", "FEA.ctl 39=9", "FEA.ctl " + e3 + "=9", "nrpn 26=9", "nrpn 36=9",
                                  "nrpn 64=9"}))
        << model;
  }
}

// Amount, velocity and delay members are linked, so three edits give nine messages, but none of
// them touches a graph.
TEST(LinkedEdit, AmountVelocityDelayMoveNoGraph) {
  EngineRecorder rec;
  startModel(KB, rec);
  ModuleNew::SYNCenv = true;
  for (int index : {25, 34, 65}) ModuleNew::SendParamChange(1, index, 20, 20, 3, true);
  EXPECT_EQ(std::count_if(rec.events.begin(), rec.events.end(), [](auto& e) { return e.find(".env") != e.npos; }), 0);
  EXPECT_EQ(rec.nrpns.size(), 9u);
}

// With both links on, these oscillator bytes still send one message each, under the passed number
// 700 + index.
TEST(LinkedEdit, UnlinkedOscillatorParametersTakeTheNormalPath) {
  EngineRecorder rec;
  startModel(DK, rec);
  ModuleNew::SYNCosc = ModuleNew::SYNCenv = true;
  for (int index : {4, 10, 12, 13, 14}) ModuleNew::SendParamChange(1, index, 0, 700 + index, 1, true);
  EXPECT_EQ(rec.nrpns, (Pairs{{704, 1}, {710, 1}, {712, 1}, {713, 1}, {714, 1}}));
}

// GonotGuard is scoped so GONOT covers just the two calls. Inside it both linked edits still store
// every member (0, 6, 28, 36 and 65 all end at 10), but nothing is sent.
TEST(LinkedEdit, GonotStoresAndShowsButSendsNothing) {
  EngineRecorder rec;
  startModel(DK, rec);
  ModuleNew::SYNCosc = ModuleNew::SYNCenv = true;
  {
    Declarations::GonotGuard quiet;
    ModuleNew::SendParamChange(1, 0, 0, 0, 10, true);
    ModuleNew::SendParamChange(1, 28, 0, 23, 10, true);
  }
  EXPECT_TRUE(rec.nrpns.empty());
  for (int index : {0, 6, 28, 36, 65}) EXPECT_EQ(editByte(index), 10) << index;
}

// Win_FlashEA is never set in this test, and no FEA call may be recorded.
TEST(LinkedEdit, SectionWindowUntouchedWhileNotInUse) {
  EngineRecorder rec;
  startModel(KB, rec);
  ModuleNew::SYNCosc = true;
  ModuleNew::SendParamChange(1, 2, 2, 2, 50, true);
  EXPECT_EQ(std::count_if(rec.events.begin(), rec.events.end(), [](auto& e) { return e.rfind("FEA", 0) == 0; }), 0);
}

// Calling the link functions directly with an index outside their own tables (4 for oscillators,
// 70 for Keyboard envelopes, 32 for Desktop envelopes) must neither write a byte nor touch a view.
TEST(LinkedEdit, DirectCallOutsideTheTablesChangesNothing) {
  EngineRecorder rec;
  startModel(KB, rec);
  const Bytes before = editBlock();
  ModuleNew::SYNC_OSC_KB(4, 0, 4, 1, true);
  ModuleNew::SYNC_ENV_KB(70, 0, 98, 1, true);
  ModuleNew::SYNC_ENV_DK(32, 0, 27, 1, true);
  EXPECT_EQ(editBlock(), before);
  EXPECT_TRUE(rec.events.empty());
}

}  // namespace
