/*
 * Checks where a changed byte shows up on each model, for sent and received changes alike.
 * EnvelopeRouting maps each envelope byte and its neighbours to the graph point it moves on both
 * program panels, and SequencerElements maps bytes to sequencer-panel elements. DetachedSequencer
 * covers which changes reach the detached sequencer panel and that only sent ones produce
 * messages. Two plain tests show that received switch values are clamped so the two Keyboard
 * switches exclude each other, and that numbers without a Keyboard mapping change nothing.
 */
#include <gtest/gtest.h>

#include "core/state/declarations.h"
#include "engine_recorder.h"

namespace {

using Events = std::vector<std::string>;
constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

// Keeps, in order, the events that start with prefix. rfind from position 0 matches only at the
// start, so "EA.env" does not pick up "FEA.env".
Events withPrefix(const Events& events, const std::string& prefix) {
  Events out;
  for (const std::string& e : events)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

// Every envelope byte and its neighbours, per model: which graph point moves
// ("graph/stage"), or none. Envelope 3 lies one byte higher on the Keyboard,
// so the same number means a different thing on each model.
struct RouteCase {
  int model;
  int dataIndex;
  const char* point;  // "" = no graph moves
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << (c.model == DK ? "Desktop " : "Keyboard ") << c.dataIndex; }

class EnvelopeRouting : public testing::TestWithParam<RouteCase> {};

TEST_P(EnvelopeRouting, SentAndReceivedMoveTheSamePointOnBothPanels) {
  const RouteCase& c = GetParam();
  Events expected;
  // An empty point means neither panel may show a graph call. Otherwise the same point with value
  // 40 is expected on the main panel and then on the detached one.
  if (*c.point) expected = {std::string("EA.env ") + c.point + "=40", std::string("FEA.env ") + c.point + "=40"};
  // Each pass builds a fresh recorder and model, so the received run sees nothing left over from
  // the sent one.
  for (bool received : {false, true}) {
    EngineRecorder rec;
    startModel(c.model, rec);
    ModuleNew::Win_FlashEA = 1;
    if (received) ModuleNew::GetParamChange(c.dataIndex, 40);
    else ModuleNew::SendParamChange(1, c.dataIndex, -1, 7, 40, true);
    // Main-panel graph calls go first, then the detached ones, so the comparison also checks that
    // order.
    Events graphs = withPrefix(rec.events, "EA.env");
    for (const std::string& e : withPrefix(rec.events, "FEA.env")) graphs.push_back(e);
    EXPECT_EQ(graphs, expected) << (received ? "received" : "sent");
  }
}

// Desktop envelope 3 occupies 65..68, so 69 moves no graph. The bytes 25..27, 32..35, 62..64 and
// 40 sit next to the stages and move none.
INSTANTIATE_TEST_SUITE_P(
    Desktop, EnvelopeRouting,
    testing::Values(RouteCase{DK, 28, "0/0"}, RouteCase{DK, 29, "0/1"}, RouteCase{DK, 30, "0/2"},
                    RouteCase{DK, 31, "0/3"}, RouteCase{DK, 36, "1/0"}, RouteCase{DK, 37, "1/1"},
                    RouteCase{DK, 38, "1/2"}, RouteCase{DK, 39, "1/3"}, RouteCase{DK, 65, "2/0"},
                    RouteCase{DK, 66, "2/1"}, RouteCase{DK, 67, "2/2"}, RouteCase{DK, 68, "2/3"},
                    RouteCase{DK, 25, ""}, RouteCase{DK, 26, ""}, RouteCase{DK, 27, ""}, RouteCase{DK, 32, ""},
                    RouteCase{DK, 33, ""}, RouteCase{DK, 34, ""}, RouteCase{DK, 35, ""}, RouteCase{DK, 62, ""},
                    RouteCase{DK, 63, ""}, RouteCase{DK, 64, ""}, RouteCase{DK, 69, ""}, RouteCase{DK, 40, ""}));

// On the Keyboard, envelope 3 is 66..69, so 65 moves no graph here while 69 does.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, EnvelopeRouting,
    testing::Values(RouteCase{KB, 28, "0/0"}, RouteCase{KB, 29, "0/1"}, RouteCase{KB, 30, "0/2"},
                    RouteCase{KB, 31, "0/3"}, RouteCase{KB, 36, "1/0"}, RouteCase{KB, 37, "1/1"},
                    RouteCase{KB, 38, "1/2"}, RouteCase{KB, 39, "1/3"}, RouteCase{KB, 66, "2/0"},
                    RouteCase{KB, 67, "2/1"}, RouteCase{KB, 68, "2/2"}, RouteCase{KB, 69, "2/3"},
                    RouteCase{KB, 25, ""}, RouteCase{KB, 26, ""}, RouteCase{KB, 27, ""}, RouteCase{KB, 32, ""},
                    RouteCase{KB, 33, ""}, RouteCase{KB, 34, ""}, RouteCase{KB, 35, ""}, RouteCase{KB, 62, ""},
                    RouteCase{KB, 63, ""}, RouteCase{KB, 64, ""}, RouteCase{KB, 65, ""}, RouteCase{KB, 70, ""}));

// Which sequencer-panel element a byte moves, sent and received, per model:
// 0..3 the track destinations, 4 tempo, 5 clock divide, 6 trigger, 7 the
// sequencer switch. The arpeggiator's mode and the other model's numbers
// move none.
struct SeqElementCase {
  int model;
  int dataIndex;
  int value;
  Events shown;  // the sequencer-panel calls, sent and received alike
};
void PrintTo(const SeqElementCase& c, std::ostream* os) {
  *os << (c.model == DK ? "Desktop " : "Keyboard ") << c.dataIndex;
}

class SequencerElements : public testing::TestWithParam<SeqElementCase> {};

TEST_P(SequencerElements, ByteMovesItsOwnSequencerControl) {
  const SeqElementCase& c = GetParam();
  for (bool received : {false, true}) {
    EngineRecorder rec;
    startModel(c.model, rec);
    if (received) ModuleNew::GetParamChange(c.dataIndex, c.value);
    else ModuleNew::SendParamChange(1, c.dataIndex, 0, 7, c.value, true);
    // Only the main sequencer panel's par calls are compared; an empty list means the byte moves
    // no sequencer element.
    EXPECT_EQ(withPrefix(rec.events, "SQ.par"), c.shown) << (received ? "received" : "sent");
  }
}

// The Keyboard's elements sit six bytes above the Desktop's (107..110 against 101..104 for the
// destinations, 101 against 95 for tempo, 106 against 100 for the switch). Desktop 97, 98, 105 and
// 108 and Keyboard 95..97, 103 and 104 move none.
INSTANTIATE_TEST_SUITE_P(
    BothModels, SequencerElements,
    testing::Values(SeqElementCase{DK, 101, 5, {"SQ.par 0=5"}}, SeqElementCase{DK, 102, 5, {"SQ.par 1=5"}},
                    SeqElementCase{DK, 103, 5, {"SQ.par 2=5"}}, SeqElementCase{DK, 104, 5, {"SQ.par 3=5"}},
                    SeqElementCase{DK, 95, 140, {"SQ.par 4=140"}}, SeqElementCase{DK, 96, 5, {"SQ.par 5=5"}},
                    SeqElementCase{DK, 99, 5, {"SQ.par 6=5"}}, SeqElementCase{DK, 100, 0, {"SQ.par 7=0"}},
                    SeqElementCase{DK, 97, 5, {}}, SeqElementCase{DK, 98, 0, {}}, SeqElementCase{DK, 105, 5, {}},
                    SeqElementCase{DK, 108, 5, {}}, SeqElementCase{KB, 107, 5, {"SQ.par 0=5"}},
                    SeqElementCase{KB, 108, 5, {"SQ.par 1=5"}}, SeqElementCase{KB, 109, 5, {"SQ.par 2=5"}},
                    SeqElementCase{KB, 110, 5, {"SQ.par 3=5"}}, SeqElementCase{KB, 101, 140, {"SQ.par 4=140"}},
                    SeqElementCase{KB, 102, 5, {"SQ.par 5=5"}}, SeqElementCase{KB, 105, 5, {"SQ.par 6=5"}},
                    SeqElementCase{KB, 106, 0, {"SQ.par 7=0"}}, SeqElementCase{KB, 103, 5, {}},
                    SeqElementCase{KB, 104, 0, {}}, SeqElementCase{KB, 95, 1, {}}, SeqElementCase{KB, 96, 5, {}},
                    SeqElementCase{KB, 97, 5, {}}));

// The detached sequencer panel: a sent setting reaches it; a received one
// does not, except the Keyboard's sequencer switch.
struct MirrorCase {
  const char* what;
  int model;
  bool received;
  int dataIndex, value;
  Events detached;  // the FSQ calls
};
void PrintTo(const MirrorCase& c, std::ostream* os) { *os << c.what; }

class DetachedSequencer : public testing::TestWithParam<MirrorCase> {};

TEST_P(DetachedSequencer, FollowsOnlyWhereItShould) {
  const MirrorCase& c = GetParam();
  EngineRecorder rec;
  startModel(c.model, rec);
  // Win_FlashSQ = 1 puts the detached sequencer panel in use for every case.
  ModuleNew::Win_FlashSQ = 1;
  if (c.received) ModuleNew::GetParamChange(c.dataIndex, c.value);
  else ModuleNew::SendParamChange(1, c.dataIndex, 0, 7, c.value, true);
  EXPECT_EQ(withPrefix(rec.events, "FSQ.par"), c.detached) << c.what;
  // A sent change must produce messages, and a received one none.
  EXPECT_TRUE(rec.nrpns.empty() == c.received) << c.what;
}

// In the arpeggiator case, receiving 104 = 1 turns the switch at 106 off once through a nested
// change and once through the stage, so the detached panel logs 7=0 twice.
INSTANTIATE_TEST_SUITE_P(
    BothModels, DetachedSequencer,
    testing::Values(MirrorCase{"Desktop tempo sent", DK, false, 95, 120, {"FSQ.par 4=120"}},
                    MirrorCase{"Desktop tempo received", DK, true, 95, 120, {}},
                    MirrorCase{"Desktop trigger received", DK, true, 99, 2, {}},
                    MirrorCase{"Desktop sequencer switch received", DK, true, 100, 1, {}},
                    MirrorCase{"Desktop destination received", DK, true, 101, 4, {}},
                    MirrorCase{"Keyboard clock divide sent", KB, false, 102, 3, {"FSQ.par 5=3"}},
                    MirrorCase{"Keyboard clock divide received", KB, true, 102, 3, {}},
                    MirrorCase{"Keyboard sequencer switch off received", KB, true, 106, 0, {"FSQ.par 7=0"}},
                    MirrorCase{"Keyboard sequencer switch on received", KB, true, 106, 1, {"FSQ.par 7=1"}},
                    MirrorCase{"Keyboard arpeggiator on received: the nested change and the stage both set it", KB, true, 104,
                               1, {"FSQ.par 7=0", "FSQ.par 7=0"}},
                    MirrorCase{"Keyboard destination sent", KB, false, 110, 4, {"FSQ.par 3=4"}}));

// Received values are clamped to the switch's range before anything else, so
// a 2 is an "on" and the other switch goes off: the two bytes never both hold
// a switch that is on.
TEST(SwitchExclusionClamped, ReceivedTwoIsOnOnTheKeyboard) {
  // Each switch is tried in turn with the other one on: 2 is stored as 1 and the other drops to 0.
  // Because the change is received, nothing is sent.
  for (int index : {104, 106}) {
    EngineRecorder rec;
    startModel(KB, rec);
    const int other = index == 104 ? 106 : 104;
    setEditByte(other, 1);
    ModuleNew::GetParamChangeKB(index, 2);
    EXPECT_EQ(editByte(index), 1) << index;
    EXPECT_EQ(editByte(other), 0) << index;
    EXPECT_TRUE(rec.nrpns.empty()) << index;
  }
}

// Keyboard numbers below 117 that its map does not list reach no byte.
TEST(EngineReceiveNumbers, UnmappedKeyboardNumbersChangeNothing) {
  EngineRecorder rec;
  startModel(KB, rec);
  const Bytes before = editBlock();
  // Each number goes through the Keyboard map to a data index before the call. Neither 102..109
  // nor the larger numbers may change the buffer or reach any view.
  for (int number = 102; number <= 109; ++number) ModuleNew::GetParamChangeKB(MapModule::dataIndexOf(number), 64);
  for (int number : {117, 119, 184, 300, 411, 999, 16383}) ModuleNew::GetParamChangeKB(MapModule::dataIndexOf(number), 64);
  EXPECT_EQ(editBlock(), before);
  EXPECT_TRUE(rec.events.empty());
}

}  // namespace
