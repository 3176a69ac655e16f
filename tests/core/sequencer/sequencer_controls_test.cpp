/*
 * Checks each model's sequencer control table against the program layout and the engine rules,
 * then checks the destination captions and the hit areas of the flash rows. Each table row pairs a
 * program position with its NRPN. The first four rows are track destinations and the rest are
 * panel elements.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/captions/caption_module.h"
#include "core/engine/engine_rules.h"
#include "core/params/program_layout.h"
#include "core/sequencer/sequencer_controls.h"
#include "core/state/module_new.h"

namespace {

using namespace SequencerControls;

class ControlTable : public testing::TestWithParam<int> {};

TEST_P(ControlTable, RowsMatchTheModelsLayoutAndTheEngine) {
  const int model = GetParam();
  // rowsFor returns null for an unknown model, as the model-0 check below confirms.
  const Table* rows = rowsFor(model);
  ASSERT_NE(rows, nullptr);
  std::set<int> nrpns, indexes;
  const auto& seq = EngineRules::seqSettings(model);
  for (int i = 0; i < ControlCount; ++i) {
    const ControlRow& r = (*rows)[static_cast<size_t>(i)];
    nrpns.insert(r.nrpn);
    indexes.insert(r.dataIndex);
    EXPECT_EQ(ProgramLayout::nrpnOf(model, r.dataIndex), r.nrpn) << "row " << i;
    // Rows 0..3 must be the destinations of tracks 0..3, with a real caption at their top value.
    // Later rows must be the engine's panel element of the same number.
    if (i < 4) {
      EXPECT_EQ(EngineRules::destinationTrack(model, r.dataIndex), i);
      EXPECT_NE(CaptionModule::SndValDes(r.displayKind, r.max), std::string(CaptionModule::OutOfListMarker))
          << "a destination list ends with a caption";
    } else {
      EXPECT_EQ(EngineRules::seqPanelElement(model, r.dataIndex), i) << "row " << i;
    }
  }
  // Eight distinct NRPNs and eight distinct positions mean no two rows share a byte.
  EXPECT_EQ(nrpns.size(), 8u);
  EXPECT_EQ(indexes.size(), 8u);
  EXPECT_EQ((*rows)[4].dataIndex, seq.tempo);
}

INSTANTIATE_TEST_SUITE_P(BothModels, ControlTable, testing::Values(ModuleNew::DesktopModel, ModuleNew::KeyboardModel));

TEST(ControlTable, DestinationListsEndWithTheSlews) {
  EXPECT_EQ(CaptionModule::SndValDes(441, 47), "Sequencer 1 Slew");
  EXPECT_EQ(CaptionModule::SndValDes(442, 47), "Sequencer 3 Slew");
  EXPECT_EQ(CaptionModule::SndValDes(401, 48), "Seq 1 Slew");
  EXPECT_EQ(CaptionModule::SndValDes(403, 48), "Seq 3 Slew");
  EXPECT_EQ(rowsFor(0), nullptr);
}

TEST(FlashRows, ContextClickAreasPerTrack) {
  struct Case {
    int x, y, track;
  };
  // Hit areas run from x = 8 to 808 inclusive. The y position picks a track from 1 to 4, and
  // points such as y = 160 that fall between track bands read -1.
  for (const Case& c : {Case{7, 100, -1}, {8, 100, 1}, {700, 100, 1}, {700, 200, -1}, {808, 154, 1}, {809, 100, -1},
                        {100, 160, -1}, {618, 320, 2}, {100, 400, 3}, {100, 650, 4}, {100, 651, -1}}) {
    EXPECT_EQ(flashTrackAt(c.x, c.y), c.track) << c.x << "," << c.y;
  }
  // flashView is indexed from 1 to 4 and returns null for 0.
  EXPECT_EQ(flashView(1)->width, 802);
  EXPECT_EQ(flashView(4)->top, -496);
  EXPECT_EQ(flashView(0), nullptr);
}

}  // namespace
