#include <gtest/gtest.h>

#include "engine_recorder.h"

namespace {

using Events = std::vector<std::string>;
using Messages = std::vector<std::pair<int, int>>;
constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

// A linked oscillator edit with the section window in use: oscillator 1 then
// 2 on the editor's panel, the same on the section window's, both bytes, then
// both messages, whichever oscillator was turned.
TEST(LinkedOscillatorMirror, EditorPanelThenSectionWindowThenTheWire) {
  for (int model : {DK, KB}) {
    for (int edited : {3, 9}) {
      EngineRecorder rec;
      startModel(model, rec);
      setEditByte(3, 20);
      setEditByte(9, 30);
      ModuleNew::SYNCosc = true;
      ModuleNew::Win_FlashEA = 1;
      ModuleNew::SendParamChange(1, edited, 3, edited == 3 ? 3 : 8, edited == 3 ? 25 : 35, true);
      EXPECT_EQ(rec.events, (Events{"EA.ctl 3=25", "EA.ctl 9=35", "FEA.ctl 3=25", "FEA.ctl 9=35", "nrpn 3=25",
                                    "nrpn 8=35"}))
          << model << " edited " << edited;
      EXPECT_EQ(editByte(3), 25);
      EXPECT_EQ(editByte(9), 35);
    }
  }
}

// Setting an envelope member to the value it holds still redraws, stores and
// sends all three members with their own values.
TEST(LinkedEnvelopeNoChange, AllThreeStillShownAndSent) {
  struct Row {
    int model;
    int edited;
    std::array<int, 3> members;
    Messages messages;
  };
  const Row rows[] = {
      {DK, 34, {26, 34, 63}, {{21, 11}, {31, 22}, {59, 33}}},
      {KB, 64, {26, 34, 64}, {{21, 11}, {31, 22}, {59, 33}}},
  };
  for (const Row& r : rows) {
    EngineRecorder rec;
    startModel(r.model, rec);
    setEditByte(r.members[0], 11);
    setEditByte(r.members[1], 22);
    setEditByte(r.members[2], 33);
    ModuleNew::SYNCenv = true;
    ModuleNew::SendParamChange(1, r.edited, 21, 59, editByte(r.edited), true);
    EXPECT_EQ(rec.nrpns, r.messages) << r.model;
    EXPECT_EQ(rec.events.size(), 6u) << r.model << ": three controls, three messages, no graph";
    EXPECT_EQ(rec.EA.controls[static_cast<size_t>(r.members[2])], 33) << r.model;
  }
}

}  // namespace
