/*
 * Checks how a change from source 99 opens a value picker and what happens with the answer.
 * ValuePicker cases run each model's picker parameters twice: once closed (answer −1) and once
 * with answer 1. Each run reads the recorder's pickerCalls, events and edit buffer; the note
 * picker never hands a value back to the send. Further tests cover the menu flag written before a
 * destination list, a picked value feeding a linked edit, EngineRules::pickerFor's choice table
 * and the note picker's screen placement.
 */
#include <gtest/gtest.h>

#include "core/engine/engine_rules.h"
#include "engine_recorder.h"

namespace {

constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

struct PickCase {
  int model, dataIndex, Param, nrpn, max;
  std::string opens;  // the pop-up asked for
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.opens << " for " << c.dataIndex; }

class ValuePicker : public testing::TestWithParam<PickCase> {};

// The answer −1 is the closed picker: exactly one picker opens, and no view call, byte or message
// follows.
TEST_P(ValuePicker, ClosedWithoutAChoiceChangesNothing) {
  const PickCase& c = GetParam();
  EngineRecorder rec;
  startModel(c.model, rec);
  const Bytes before = editBlock();
  rec.menuAnswer = -1;
  ModuleNew::SendParamChange(99, c.dataIndex, c.Param, c.nrpn, c.max, true);
  EXPECT_EQ(rec.pickerCalls, std::vector<std::string>{c.opens});
  EXPECT_TRUE(rec.events.empty());
  EXPECT_EQ(editBlock(), before);
}

TEST_P(ValuePicker, ChosenValueIsShownStoredAndSent) {
  const PickCase& c = GetParam();
  EngineRecorder rec;
  startModel(c.model, rec);
  rec.menuAnswer = 1;
  ModuleNew::SendParamChange(99, c.dataIndex, c.Param, c.nrpn, c.max, true);
  if (c.opens.rfind("note", 0) == 0) {  // the note picker ends the send; a key picked there sends later
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(editByte(c.dataIndex), 0);
    return;
  }
  // Any other picker's answer 1 is stored and sent once, under the case's NRPN.
  EXPECT_EQ(editByte(c.dataIndex), 1);
  EXPECT_EQ(rec.nrpns, (std::vector<std::pair<int, int>>{{c.nrpn, 1}}));
}

INSTANTIATE_TEST_SUITE_P(
    BothModels, ValuePicker,
    testing::Values(PickCase{DK, 44, 40, 40, 46, "destination 0"}, PickCase{DK, 102, 441, 78, 47, "destination 441"},
                    PickCase{DK, 104, 442, 80, 47, "destination 442"}, PickCase{DK, 105, 105, 105, 199, "assign"},
                    PickCase{DK, 92, 111, 111, 127, "note 92"}, PickCase{DK, 13, 11, 11, 3, "values 11 3"},
                    PickCase{DK, 96, 92, 92, 12, "values 92 12"}, PickCase{KB, 45, 400, 40, 47, "destination 400"},
                    PickCase{KB, 108, 401, 78, 48, "destination 401"}, PickCase{KB, 110, 403, 80, 48, "destination 403"},
                    PickCase{KB, 96, 111, 111, 127, "note 96"}, PickCase{KB, 93, 500, 95, 4, "values 500 4"},
                    PickCase{KB, 95, 105, 99, 1, "values 105 1"}));

// DestinationMenu logs MenuFlag as it reads it. The second entry therefore shows the flag was set
// to 0 before the list for Param 40 opened, even though the first call left 442.
TEST(ValuePicker, EveryDestinationListWritesItsOwnTailFlagFirst) {
  EngineRecorder rec;
  startModel(DK, rec);
  ModuleNew::SendParamChange(99, 104, 442, 80, 47, true);
  EXPECT_EQ(ModuleNew::MenuFlag, 442);
  ModuleNew::SendParamChange(99, 44, 40, 40, 46, true);
  EXPECT_EQ(rec.pickerCalls, (std::vector<std::string>{"destination 442", "destination 0"}));
}

// Picking 64 for byte 0 with SYNCosc set behaves like the linked edit 60→64: oscillator 2 moves
// from 67 to 71 and both messages go out.
TEST(ValuePicker, ChosenValueIsWhatTheLinkedEditReceives) {
  EngineRecorder rec;
  startModel(KB, rec);
  ModuleNew::SYNCosc = true;
  setEditByte(0, 60);
  setEditByte(6, 67);
  rec.menuAnswer = 64;
  ModuleNew::SendParamChange(99, 0, 0, 0, 120, true);
  EXPECT_EQ(rec.nrpns, (std::vector<std::pair<int, int>>{{0, 64}, {5, 71}}));
}

TEST(ValuePicker, PickerChoiceByModelAndKind) {
  using EngineRules::PickerKind;
  struct Row {
    int model, source, Param;
    PickerKind kind;
    int flag;
  };
  // Source 1 never picks, and model 0 gets no picker. Params 40 and 400 swap roles between the
  // models (Destination on one, ValueList on the other), and only the Keyboard destination carries
  // a menu flag, 400.
  const Row rows[] = {
      {DK, 1, 40, PickerKind::None, 0},        {DK, 99, 40, PickerKind::Destination, 0},
      {DK, 99, 400, PickerKind::ValueList, 0}, {KB, 99, 40, PickerKind::ValueList, 0},
      {KB, 99, 400, PickerKind::Destination, 400}, {KB, 99, 105, PickerKind::ValueList, 0},
      {DK, 99, 105, PickerKind::Assign, 0},    {KB, 99, 111, PickerKind::Note, 0},
      {0, 99, 40, PickerKind::None, 0},
  };
  for (const Row& r : rows) {
    const auto choice = EngineRules::pickerFor(r.model, r.source, r.Param);
    EXPECT_EQ(choice.kind, r.kind) << r.model << " " << r.Param;
    EXPECT_EQ(choice.menuFlag, r.flag) << r.model << " " << r.Param;
  }
}

// The note picker opens below the note value box at every scale; at scale 1
// with the editor at (L, T) the box lies at (L + 1084, T + 218), 45 x 32.
TEST(NotePickerPlacement, BelowTheBoxAtEveryScale) {
  struct Row {
    EngineRules::ScreenRect box;
    double scale;
    EngineRules::ScreenPoint expected;
  };
  // The expected points work out as x = left + 66·scale − 676 and y = top + height + 2·scale; at
  // scale 0.5 that is 542 + 33 − 676 and 119 + 16 + 1. The second row shifts the box by (300, 40),
  // and the point moves by the same amount.
  const Row rows[] = {
      {{1084, 218, 45, 32}, 1.0, {474, 252}},
      {{1084 + 300, 218 + 40, 45, 32}, 1.0, {474 + 300, 252 + 40}},
      {{542, 119, 23, 16}, 0.5, {542 + 33 - 676, 119 + 16 + 1}},
      {{1626, 317, 68, 48}, 1.5, {1626 + 99 - 676, 317 + 48 + 3}},
  };
  for (const Row& r : rows) {
    const auto at = EngineRules::notePickerPlacement(r.box, r.scale);
    EXPECT_EQ(at.x, r.expected.x) << r.scale;
    EXPECT_EQ(at.y, r.expected.y) << r.scale;
    // top + height − 1 is the box's last row, so the picker must start below it.
    EXPECT_GT(at.y, r.box.top + r.box.height - 1) << "never over the box";
  }
}

}  // namespace
