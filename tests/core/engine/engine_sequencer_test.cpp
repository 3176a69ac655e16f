/*
 * Checks two behaviours through EngineRecorder: the mutual exclusion of the arpeggiator and
 * sequencer switches, and the display form of sequencer track destinations. Exclusion cases first
 * set the other switch on, then send or receive one switch. They check the NRPNs sent in order,
 * both stored bytes, and that given calls appear in order among the recorded events. Sends on
 * either model switch the other off and send its off NRPN before their own; Keyboard receives do
 * the same silently, while Desktop receives change only their own switch. The destination tests
 * check that steps switch to note display only when crossing into or out of 1..3, and how the
 * detached sequencer copy follows sent changes but not received ones.
 */
#include <gtest/gtest.h>

#include "core/state/declarations.h"
#include "engine_recorder.h"

namespace {

using Events = std::vector<std::string>;
using Messages = std::vector<std::pair<int, int>>;
constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

// The arpeggiator and sequencer switches. Start: the other switch is on.
struct ExclusionCase {
  const char* what;
  int model;
  bool received;
  // Param and nrpn are used only when received is false; receive rows pass 0.
  int dataIndex, Param, nrpn, value;
  // Desktop pairs bytes 98 (arpeggiator) and 100 (sequencer); Keyboard pairs 104 and 106.
  int otherIndex;        // the other switch's byte, 1 before the change
  int otherAfter;        // and after it
  Messages messages;     // sent, in order
  // Only the order of these calls is checked; other calls may appear between them.
  Events mustShow;       // among the calls, in this order
};
void PrintTo(const ExclusionCase& c, std::ostream* os) { *os << c.what; }

class SwitchExclusion : public testing::TestWithParam<ExclusionCase> {};

TEST_P(SwitchExclusion, OneSwitchOnTurnsTheOtherOff) {
  const ExclusionCase& c = GetParam();
  EngineRecorder rec;
  startModel(c.model, rec);
  // The other switch is forced on so that the exclusion has something to turn off.
  setEditByte(c.otherIndex, 1);

  if (c.received) ModuleNew::GetParamChange(c.dataIndex, c.value);
  else ModuleNew::SendParamChange(1, c.dataIndex, c.Param, c.nrpn, c.value, true);

  EXPECT_EQ(rec.nrpns, c.messages) << c.what;
  EXPECT_EQ(editByte(c.dataIndex), c.value) << c.what;
  EXPECT_EQ(editByte(c.otherIndex), c.otherAfter) << c.what;
  auto from = rec.events.begin();
  // Each search starts at the previous match, so the expected calls must occur in this order.
  for (const std::string& expected : c.mustShow) {
    from = std::find(from, rec.events.end(), expected);
    ASSERT_NE(from, rec.events.end()) << c.what << ": missing or out of order: " << expected;
  }
}

// A sent "on" sends the other switch's off first: Desktop arpeggiator on gives {101,0} then
// {100,1}. SQ.par 7 follows the sequencer switch, 0 for arpeggiator on and 1 for sequencer on.
// Switching off sends only its own off, {101,0}, and leaves the other at 1.
INSTANTIATE_TEST_SUITE_P(
    BothModels, SwitchExclusion,
    testing::Values(
        ExclusionCase{"Desktop arpeggiator on", DK, false, 98, 101, 100, 1, 100, 0, {{101, 0}, {100, 1}},
                      {"SQ.par 7=0", "EA.ctl 100=0", "EA.ctl 98=1"}},
        ExclusionCase{"Desktop sequencer on", DK, false, 100, 102, 101, 1, 98, 0, {{100, 0}, {101, 1}},
                      {"EA.ctl 98=0", "SQ.par 7=1", "EA.ctl 100=1"}},
        ExclusionCase{"Keyboard arpeggiator on", KB, false, 104, 101, 100, 1, 106, 0, {{101, 0}, {100, 1}},
                      {"SQ.par 7=0", "EA.ctl 106=0", "EA.ctl 104=1"}},
        ExclusionCase{"Keyboard sequencer on", KB, false, 106, 102, 101, 1, 104, 0, {{100, 0}, {101, 1}},
                      {"EA.ctl 104=0", "SQ.par 7=1", "EA.ctl 106=1"}},
        ExclusionCase{"switch off leaves the other alone", KB, false, 106, 102, 101, 0, 104, 1, {{101, 0}}, {"SQ.par 7=0"}},
        ExclusionCase{"Keyboard receives arpeggiator on", KB, true, 104, 0, 0, 1, 106, 0, {},
                      {"SQ.par 7=0", "EA.ctl 106=0", "EA.ctl 104=1"}},
        ExclusionCase{"Keyboard receives sequencer on", KB, true, 106, 0, 0, 1, 104, 0, {},
                      {"SQ.par 7=1", "EA.ctl 104=0", "EA.ctl 106=1"}},
        ExclusionCase{"Desktop receives arpeggiator on: that switch only", DK, true, 98, 0, 0, 1, 100, 1, {},
                      {"EA.ctl 98=1"}},
        ExclusionCase{"Desktop receives sequencer on: that switch only", DK, true, 100, 0, 0, 1, 98, 1, {},
                      {"SQ.par 7=1", "EA.ctl 100=1"}}));

// With the other switch already off by default, the send still emits its off message before its
// own on.
TEST(SwitchExclusion, SentWhileTheOtherIsAlreadyOffStillSendsBoth) {
  EngineRecorder rec;
  startModel(DK, rec);
  ModuleNew::SendParamChange(1, 98, 101, 100, 1, true);
  EXPECT_EQ(rec.nrpns, (Messages{{101, 0}, {100, 1}}));
}

TEST(SwitchExclusion, DetachedSequencerFollowsBothSwitches) {
  EngineRecorder rec;
  startModel(KB, rec);
  ModuleNew::Win_FlashSQ = 1;
  // The detached copy starts with the sequencer flag on, so the arpeggiator send must clear it.
  rec.FSQ.elements[7] = 1;
  ModuleNew::SendParamChange(1, 104, 101, 100, 1, true);
  EXPECT_EQ(rec.FSQ.elements[7], 0);
  ModuleNew::SendParamChange(1, 106, 102, 101, 1, true);
  EXPECT_EQ(rec.FSQ.elements[7], 1);
  // After the sequencer send, the arpeggiator byte's control shows 0.
  EXPECT_EQ(rec.EA.controls[104], 0);
}

// A received batch holds GONOT; the exclusion's nested send inside it must not
// echo, and the batch's flag must still be set after it.
TEST(SwitchExclusion, NestedSendInsideAReceivedBatchNeverEchoes) {
  EngineRecorder rec;
  startModel(KB, rec);
  {
    Declarations::GonotGuard batch;
    // Receives sequencer on; the arpeggiator on received next must turn it off without echoing.
    ModuleNew::GetParamChangeKB(106, 1);
    EXPECT_TRUE(Declarations::GONOT);
    ModuleNew::GetParamChangeKB(104, 1);
    EXPECT_TRUE(Declarations::GONOT);
  }
  EXPECT_FALSE(Declarations::GONOT);
  EXPECT_TRUE(rec.nrpns.empty());
  EXPECT_EQ(editByte(104), 1);
  // The later arpeggiator-on won, and its exclusion cleared the sequencer byte.
  EXPECT_EQ(editByte(106), 0);
}

// Track destinations: a pitch destination (1..3) shows the steps as notes.
TEST(TrackDestination, DisplayFormChangesOnlyAcrossThePitchBoundary) {
  struct Step {
    int value;
    Events events;  // before the write-through
  };
  // Track 1 values in turn: 2 enters the pitch range (key 1=1), 3 stays inside, 4 leaves (key
  // 1=0), and 46, 0 stay outside. 1 re-enters, so only the three crossings redraw values and
  // refresh.
  const std::vector<Step> steps{
      {2, {"SQ.par 1=2", "SQ.key 1=1", "SQ.values 1", "SQ.refresh 1"}},
      {3, {"SQ.par 1=3"}},
      {4, {"SQ.par 1=4", "SQ.key 1=0", "SQ.values 1", "SQ.refresh 1"}},
      {46, {"SQ.par 1=46"}},
      {0, {"SQ.par 1=0"}},
      {1, {"SQ.par 1=1", "SQ.key 1=1", "SQ.values 1", "SQ.refresh 1"}},
  };
  for (int model : {DK, KB}) {
    EngineRecorder rec;
    startModel(model, rec);
    // Desktop 102 and Keyboard 108 are both track 1's destination, shown as SQ.par 1.
    const int index = model == DK ? 102 : 108;
    for (const Step& s : steps) {
      // Cleared per step so each comparison holds only that step's calls.
      rec.clear();
      ModuleNew::SendParamChange(1, index, 40, 78, s.value, true);
      Events expected = s.events;
      expected.push_back("EA.ctl " + std::to_string(index) + "=" + std::to_string(s.value));
      expected.push_back("nrpn 78=" + std::to_string(s.value));
      EXPECT_EQ(rec.events, expected) << model << " value " << s.value;
      // Key mode is true exactly for values 1 to 3, and no other track's mode moves.
      EXPECT_EQ(rec.SQ.keyMode[1], s.value >= 1 && s.value <= 3);
      EXPECT_FALSE(rec.SQ.keyMode[0] || rec.SQ.keyMode[2] || rec.SQ.keyMode[3]);
    }
  }
}

TEST(TrackDestination, SentChangeCarriesTheMainStepsToTheDetachedCopy) {
  EngineRecorder rec;
  startModel(DK, rec);
  ModuleNew::Win_FlashSQ = 1;
  // Includes 126 and 127, so the copy must carry the top step values unchanged.
  rec.SQ.steps[3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 126, 127};
  // Desktop 104 is track 3's destination; value 2 is a pitch, so the main panel switches to notes.
  ModuleNew::SendParamChange(1, 104, 442, 80, 2, true);
  EXPECT_TRUE(rec.FSQ.keyMode[3]);
  EXPECT_EQ(rec.FSQ.steps[3], rec.SQ.steps[3]);
  EXPECT_EQ(rec.FSQ.elements[3], 2);
}

TEST(TrackDestination, DetachedCopyFollowsOnlyWhenTheMainPanelSwitches) {
  EngineRecorder rec;
  startModel(KB, rec);
  ModuleNew::Win_FlashSQ = 1;
  // The main panel already shows notes, so sending 1 switches nothing and the copy keeps its
  // number display, receiving only the element value.
  rec.SQ.keyMode[0] = true;  // main already shows notes, the copy numbers
  ModuleNew::SendParamChange(1, 107, 400, 77, 1, true);
  EXPECT_EQ(rec.FSQ.elements[0], 1);
  EXPECT_FALSE(rec.FSQ.keyMode[0]);
  EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "FSQ.values 0"), 0);
}

TEST(TrackDestination, ReceivedChangeLeavesTheDetachedCopyAlone) {
  EngineRecorder rec;
  startModel(DK, rec);
  ModuleNew::Win_FlashSQ = 1;
  // A received pitch destination switches the main panel only; the copy's mode and element stay at
  // their defaults.
  ModuleNew::GetParamChangeDK(101, 1);
  EXPECT_TRUE(rec.SQ.keyMode[0]);
  EXPECT_FALSE(rec.FSQ.keyMode[0]);
  EXPECT_EQ(rec.FSQ.elements[0], 0);
  EXPECT_EQ(editByte(101), 1);
}

}  // namespace
