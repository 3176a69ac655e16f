/*
 * Checks that a parameter change which throws partway through is undone as a whole. Each FailCase
 * starts a model, runs an optional set-up and then arms the recorder to throw at one named view or
 * wire call. The test then compares the edit buffer, the sent messages, the GONOT flag, both
 * program panels and the key modes with how they stood before the call. Finally it sends one
 * change to show the engine still works. A second test covers the opposite rule: once a message
 * has gone out, the call's stored bytes stay.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/state/declarations.h"
#include "engine_recorder.h"

namespace {

constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

// A failure anywhere inside a call leaves the bytes as they were, sends
// nothing, shows the stored bytes again and passes the failure on.
struct FailCase {
  const char* what;
  int model;
  std::function<void(EngineRecorder&)> setUp;
  std::function<void()> call;
  std::string failAt;
};
// gtest uses this PrintTo to name a parameter in its output, here by the case's what text.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.what; }

class AllOrNothing : public testing::TestWithParam<FailCase> {};

TEST_P(AllOrNothing, FailedCallLeavesByteScreenAndWireAgreeing) {
  const FailCase& c = GetParam();
  EngineRecorder rec;
  startModel(c.model, rec);
  if (c.setUp) c.setUp(rec);
  const Bytes before = editBlock();
  const bool gonotBefore = Declarations::GONOT;
  rec.failAt = c.failAt;

  EXPECT_THROW(c.call(), std::runtime_error) << c.what;

  EXPECT_EQ(editBlock(), before) << c.what;
  EXPECT_TRUE(rec.nrpns.empty()) << c.what;
  EXPECT_EQ(Declarations::GONOT, gonotBefore) << c.what;
  // Every one of the 111 recorded controls must match its byte, so any control the failed call had
  // already redrawn must have been set back.
  for (size_t i = 0; i < rec.EA.controls.size(); ++i)
    EXPECT_EQ(rec.EA.controls[i], editByte(static_cast<int>(i))) << c.what << ", control " << i;
  if (ModuleNew::Win_FlashEA == 1) {
    for (size_t i = 0; i < rec.FEA.controls.size(); ++i)
      EXPECT_EQ(rec.FEA.controls[i], editByte(static_cast<int>(i))) << c.what << ", detached control " << i;
  }
  // No track may be left in key mode; a value-initialised std::array<bool, 4> is all false.
  EXPECT_EQ(rec.SQ.keyMode, (std::array<bool, 4>{})) << c.what;

  // The engine is usable again afterwards.
  rec.failAt.clear();
  rec.clear();
  // With failAt cleared and the logs emptied, one plain change must now yield exactly one message,
  // 27=5.
  ModuleNew::SendParamChange(1, 32, 27, 27, 5, true);
  EXPECT_EQ(rec.nrpns, (std::vector<std::pair<int, int>>{{27, 5}})) << c.what;
}

// Gives every envelope stage byte (two groups of four, plus 65..69) the value 50 in the buffer and
// on both recorded panels, so they start out agreeing, then turns envelope linking and the section
// window on.
void seedEnvelopes(EngineRecorder& rec) {
  for (int i : {28, 29, 30, 31, 36, 37, 38, 39}) {
    setEditByte(i, 50);
    rec.EA.controls[static_cast<size_t>(i)] = 50;
    rec.FEA.controls[static_cast<size_t>(i)] = 50;
  }
  for (int i : {65, 66, 67, 68, 69}) {
    setEditByte(i, 50);
    rec.EA.controls[static_cast<size_t>(i)] = 50;
    rec.FEA.controls[static_cast<size_t>(i)] = 50;
  }
  ModuleNew::SYNCenv = true;
  ModuleNew::Win_FlashEA = 1;
}

// Marks byte 100 as on in both the buffer and the main panel, so the exclusion case has a switch
// for its nested call to turn off.
void bothSwitchesShown(EngineRecorder& rec) {
  setEditByte(100, 1);
  rec.EA.controls[100] = 1;
}

INSTANTIATE_TEST_SUITE_P(
    Engine, AllOrNothing,
    testing::Values(
        FailCase{"knob, panel fails", DK, nullptr, [] { ModuleNew::SendParamChange(1, 40, 29, 29, 100, true); },
                 "EA.ctl 40=100"},
        FailCase{"knob, wire fails before anything left", KB, nullptr,
                 [] { ModuleNew::SendParamChange(1, 41, 29, 29, 100, true); }, "nrpn 29=100"},
        FailCase{"linked envelope, detached panel fails", KB, seedEnvelopes,
                 [] { ModuleNew::SendParamChange(1, 37, -1, 34, 60, true); }, "FEA.ctl 37=60"},
        FailCase{"exclusion, outer call fails after the nested one", DK, bothSwitchesShown,
                 [] { ModuleNew::SendParamChange(1, 98, 101, 100, 1, true); }, "EA.ctl 98=1"},
        FailCase{"received switch, nested change fails", KB, nullptr, [] { ModuleNew::GetParamChangeKB(106, 1); },
                 "EA.ctl 104=0"},
        FailCase{"destination, track repaint fails", DK, nullptr,
                 [] { ModuleNew::SendParamChange(1, 102, 441, 78, 2, true); }, "SQ.refresh 1"}));

// Because note() throws before Send_NRPN adds to nrpns, the first linked message counts as sent
// and the second does not. The change to 25 and its partner 33 must then be kept and shown.
TEST(AllOrNothingWire, AMessageAlreadyOnTheWireKeepsTheCall) {
  EngineRecorder rec;
  startModel(DK, rec);
  rec.failAt = "nrpn 30=60";  // the second of three linked messages
  ModuleNew::SYNCenv = true;
  EXPECT_THROW(ModuleNew::SendParamChange(1, 25, 20, 20, 60, true), std::runtime_error);
  EXPECT_EQ(editByte(25), 60);
  EXPECT_EQ(editByte(33), 60);
  EXPECT_EQ(rec.EA.controls[33], 60);
}

}  // namespace
