/*
 * Checks the parameter tables in Declaration_Module: labels, value ranges, group names, controller
 * names and global value texts. Declarations::LoadLabels sets only the entries common to both
 * models. ProgramLayout::publishLabels then writes the model-specific positions and group 12, and
 * an unknown model writes nothing. ProgramState::resetAll comes first wherever one model's
 * publishing must not leak into the next model's checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/params/labels.h"
#include "core/params/program_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"

namespace {

namespace D = Declaration_Module;
constexpr int Desktop = ModuleNew::DesktopModel;
constexpr int Keyboard = ModuleNew::KeyboardModel;

// Start-up loaders, then the panel publishing the model's layout.
TEST(Labels, LabelsAndRangesAfterThePanelIsBuilt) {
  struct Case {
    int model;  // 0: the same in both models
    int index;
    std::string label;
    int min, max;
  };
  // The layouts differ: Tempo sits at 95 on the desktop but at 101 on the keyboard, where 95 is an
  // on/off switch. Positions from 111 up are shared, with 120 to 183 holding the four sequencers'
  // 16 steps and 184 to 199 the name characters.
  const Case cases[] = {
      {Desktop, 0, "Osc 1 Freq", 0, 120},        {Desktop, 69, "Repeat Mode ", 0, 1},
      {Desktop, 92, "", 0, 127},                 {Desktop, 95, "Tempo", 30, 250},
      {Desktop, 108, "Knob 4", 0, 199},          {Desktop, 109, "", 0, 0},
      {Desktop, 110, "", 0, 0},                  {Desktop, 62, "Amount", 0, 254},
      {Keyboard, 95, "ON/OFF", 0, 1},            {Keyboard, 101, "Tempo", 30, 250},
      {Keyboard, 40, "Pan Spread", 0, 127},      {Keyboard, 99, "", 0, 0},
      {Keyboard, 100, "", 0, 0},                 {Keyboard, 109, "Sequence 3 Dest", 0, 47},
      {Keyboard, 110, "Sequence 4 Dest", 0, 48}, {Keyboard, 18, "FeedBk Vol", 0, 127},
      {0, 111, "  Reserved", 0, 0},              {0, 117, "  Reserved", 0, 0},
      {0, 118, "  Reserved", 0, 127},            {0, 119, "  Reserved", 0, 2},
      {0, 120, "Seq 1 Step 1", 0, 127},          {0, 135, "Seq 1 Step 16", 0, 127},
      {0, 136, "Seq 2 Step 1", 0, 126},          {0, 167, "Seq 3 Step 16", 0, 126},
      {0, 183, "Seq 4 Step 16", 0, 126},         {0, 184, "Name Character 1", 32, 127},
      {0, 199, "Name Character 16", 32, 127},    {0, 200, "", 32, 127},
  };
  for (int model : {Desktop, Keyboard}) {
    ProgramState::resetAll();
    Declarations::LoadLabels();
    ProgramLayout::publishLabels(model);
    for (const Case& c : cases) {
      // Cases marked 0 are checked in both passes.
      if (c.model != 0 && c.model != model) continue;
      SCOPED_TRACE(testing::Message() << model << " position " << c.index);
      const auto i = static_cast<size_t>(c.index);
      EXPECT_EQ(D::SndLab[i], c.label);
      EXPECT_EQ(D::sp_min[i], c.min);
      EXPECT_EQ(D::sp_max[i], c.max);
    }
    // The name-character range of 32 to 127 goes on past the labelled positions up to 299, and
    // position 300 has none.
    EXPECT_EQ(D::sp_min[299], 32);
    EXPECT_EQ(D::sp_max[299], 127);
    EXPECT_EQ(D::sp_max[300], 0);
  }
}

TEST(Labels, GroupNamesByModel) {
  const std::pair<int, std::string> common[] = {
      {0, "OSC 1-2"},    {1, "FILTER ENVELOPE"}, {9, "MOD CONTROLS"}, {10, "CLOCK/TEMPO"},
      {11, "SEQUENCE MOD"}, {13, "PUSH BUTTON"}, {14, "SEQUENCER 1"},  {17, "SEQUENCER 4"},
      {18, "PROGRAM NAME"}, {19, ""},           {20, ""},
  };
  for (const auto& [model, twelve] : {std::pair{Desktop, "PARAM KNOBS"}, std::pair{Keyboard, "UNISON"}}) {
    ProgramState::resetAll();
    Declarations::LoadLabels();
    EXPECT_EQ(D::SndGroup[12], "") << "group 12 waits for the panel";
    ProgramLayout::publishLabels(model);
    // Group 12 is PARAM KNOBS on the desktop and UNISON on the keyboard.
    EXPECT_EQ(D::SndGroup[12], twelve);
    for (const auto& [entry, name] : common) EXPECT_EQ(D::SndGroup[static_cast<size_t>(entry)], name) << entry;
  }
}

TEST(Labels, BeforeThePanelOnlyTheFixedEntriesAreSet) {
  Declarations::LoadLabels();
  EXPECT_EQ(D::sp_min[95], 30);
  EXPECT_EQ(D::SndLab[0], "");
  EXPECT_EQ(D::sp_max[0], 0);
  EXPECT_EQ(D::SndLab[109], "  Reserved");
  EXPECT_EQ(D::SndLab[110], "  Reserved");
  ProgramLayout::publishLabels(0);
  EXPECT_EQ(D::SndLab[109], "  Reserved") << "an unknown model publishes nothing";
  EXPECT_EQ(D::SndGroup[12], "");
}

TEST(Labels, LoadingTwiceGivesTheSameTables) {
  Declarations::LoadLabels();
  ProgramLayout::publishLabels(Keyboard);
  // Copies taken after one load and publish are compared after a second one, showing that
  // repeating them leaves all six tables unchanged.
  const auto lab = D::SndLab;
  const auto mins = D::sp_min;
  const auto maxs = D::sp_max;
  const auto groups = D::SndGroup;
  const auto cc = D::CCCol;
  const auto desc = D::MAIN_DESC;
  Declarations::LoadLabels();
  ProgramLayout::publishLabels(Keyboard);
  EXPECT_EQ(D::SndLab, lab);
  EXPECT_EQ(D::sp_min, mins);
  EXPECT_EQ(D::sp_max, maxs);
  EXPECT_EQ(D::SndGroup, groups);
  EXPECT_EQ(D::CCCol, cc);
  EXPECT_EQ(D::MAIN_DESC, desc);
}

TEST(Labels, ControllerNames) {
  // Named controllers keep their names; the rest read "CC# " with the number padded to two digits,
  // so 9 gives "CC# 09" and 127 gives "CC# 127".
  const std::pair<int, std::string> cases[] = {
      {0, "Bank Change"}, {9, "CC# 09"},      {10, "Panpot"},    {12, "CC# 12"},
      {32, "BankSelLSB"}, {33, "CC# 33"},     {68, "CC# 68"},    {69, "Hold 2"},
      {97, "Data Decr"},  {98, "CC# 98"},     {127, "CC# 127"},
  };
  Declarations::LoadLabels();
  for (const auto& [n, name] : cases) EXPECT_EQ(D::CCCol[static_cast<size_t>(n)], name) << n;
}

TEST(Labels, GlobalValueTexts) {
  struct Case {
    int row, column;
    std::string text;
  };
  // Each MAIN_DESC row is a value-text list with empty strings past its end. Row 0 shows 0 to 127
  // as 001 to 128, and row 3 shifts by 36 to give -36 to 36. Row 4 starts at 20 BPM, and row 14
  // puts ALL CHN before channels 1 to 16.
  const Case cases[] = {
      {0, 0, "001"},      {0, 127, "128"},     {0, 128, ""},        {1, 0, ""},
      {2, 0, "0"},        {2, 100, "100"},     {2, 101, ""},        {3, 0, "-36"},
      {3, 36, "0"},       {3, 72, "36"},       {4, 19, ""},         {4, 20, "20 BPM"},
      {4, 250, "250 BPM"}, {10, 0, "0 dB"},    {10, 8, "24 dB"},    {10, 9, ""},
      {11, 0, "-50"},     {11, 100, "50"},     {14, 0, "ALL CHN"},  {14, 1, "1 Chn."},
      {14, 16, "16 Chn."}, {14, 17, ""},       {16, 5, "006"},      {20, 0, ""},
  };
  Declarations::LoadLabels();
  for (const Case& c : cases)
    EXPECT_EQ(D::MAIN_DESC[static_cast<size_t>(c.row)][static_cast<size_t>(c.column)], c.text)
        << c.row << "," << c.column;
}

}  // namespace
