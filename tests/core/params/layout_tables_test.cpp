/*
 * Checks the per-model program layout tables and the NRPN map built from them, from two
 * independent sides. The row tests walk each model's rows for bounds, uniqueness and caption
 * coverage. The map tests load a model into MapModule::PAMP and compare it both with the rows and
 * with a span list written by NRPN number. The lookup tests query positions with an explicit model
 * and also through the global ModuleNew::DORUZ_MODEL, which several tests set and leave set.
 * MphPam must run before PAMP or dataIndexOf is read, because the map holds only the model loaded
 * last.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/captions/caption_module.h"
#include "core/params/map_module.h"
#include "core/params/program_layout.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"

namespace {

using ProgramLayout::LayoutRow;
constexpr int Desktop = ModuleNew::DesktopModel;
constexpr int Keyboard = ModuleNew::KeyboardModel;

struct ModelCase {
  int model;
  std::set<int> placeholders;
};

// Positions each model keeps as rows with no parameter. Both tables have 111 rows, so each model
// has 109 real bytes.
const ModelCase Models[] = {{Desktop, {109, 110}}, {Keyboard, {99, 100}}};

TEST(LayoutTables, RowsAreWellFormedForBothModels) {
  for (const auto& m : Models) {
    SCOPED_TRACE(m.model);
    const auto rows = ProgramLayout::layoutFor(m.model);
    ASSERT_EQ(rows.size(), 111u);
    std::set<int> nrpns, groups, placeholders;
    for (const LayoutRow& row : rows) {
      SCOPED_TRACE(row.index);
      EXPECT_LT(row.index, ProgramLayout::ProgramDataSize);
      EXPECT_LE(row.min, row.max);
      EXPECT_GE(row.group, ProgramLayout::NoGroup);
      EXPECT_LE(row.group, 13);
      // A placeholder row must be hidden and ungrouped, and it takes no part in the NRPN and group
      // checks below.
      if (!row.hasParameter()) {
        placeholders.insert(row.index);
        EXPECT_EQ(row.control, ProgramLayout::ControlKind::Hidden);
        EXPECT_EQ(row.group, ProgramLayout::NoGroup);
        continue;
      }
      EXPECT_GE(row.nrpn, 0);
      EXPECT_LE(row.nrpn, ProgramLayout::LastMappedNrpn);
      // insert returns false in second on a duplicate, so any NRPN used by two rows fails here.
      EXPECT_TRUE(nrpns.insert(row.nrpn).second) << "NRPN " << row.nrpn << " used twice";
      EXPECT_LE(row.max, 254) << "a program byte holds at most 254";
      if (row.group != ProgramLayout::NoGroup) groups.insert(row.group);
    }
    EXPECT_EQ(placeholders, m.placeholders);
    EXPECT_EQ(nrpns.size(), 109u);
    // Groups counted here lie in 0..13 with NoGroup left out, so 14 distinct groups means that no
    // group is empty.
    EXPECT_EQ(groups.size(), 14u) << "every group 0..13 holds at least one byte";
  }
}

// One parameter means one NRPN number, whichever model carries it; catches a
// row shifted or mistyped in one table only.
TEST(LayoutTables, SharedParametersAgreeBetweenModels) {
  // Index the Keyboard rows by parameter name, so that each Desktop row finds its counterpart by
  // name rather than by position.
  std::map<std::string_view, const LayoutRow*> keyboard;
  for (const LayoutRow& row : ProgramLayout::KeyboardLayout)
    if (row.hasParameter()) keyboard[row.parameter] = &row;
  int shared = 0;
  for (const LayoutRow& d : ProgramLayout::DesktopLayout) {
    if (!d.hasParameter() || !keyboard.contains(d.parameter)) continue;
    ++shared;
    const LayoutRow& k = *keyboard[d.parameter];
    SCOPED_TRACE(std::string(d.parameter));
    EXPECT_EQ(d.nrpn, k.nrpn);
    EXPECT_EQ(d.control, k.control);
    // Only rows at positions 0..15 and 20..39 must match in position, caption, range and display
    // kind. Elsewhere the models may place and shape a byte differently, so only the NRPN and
    // control kind are compared.
    if (d.index <= 15 || (d.index >= 20 && d.index <= 39)) {
      EXPECT_EQ(d.index, k.index);
      EXPECT_EQ(d.caption, k.caption);
      EXPECT_EQ(d.min, k.min);
      EXPECT_EQ(d.max, k.max);
      EXPECT_EQ(d.displayKind, k.displayKind);
    }
  }
  EXPECT_EQ(shared, 104);  // of 109 each: the Desktop alone has the knobs and audio-in, the
                          // Keyboard the unison, feedback and pan spread bytes
}

// A range and its display kind must agree: no value a control can hold may
// show the out-of-list marker or nothing at all.
TEST(LayoutTables, EveryValueInRangeHasACaption) {
  for (const auto& m : Models)
    for (const LayoutRow& row : ProgramLayout::layoutFor(m.model)) {
      if (!row.hasParameter()) continue;
      // Every value in min..max inclusive is tried, so a range one wider than its caption list
      // fails at its last value.
      for (int v = row.min; v <= row.max; ++v) {
        const std::string text = CaptionModule::SndValDes(row.displayKind, v);
        EXPECT_TRUE(!text.empty() && text != CaptionModule::OutOfListMarker)
            << m.model << " position " << row.index << " value " << v << " reads \"" << text << "\"";
      }
    }
}

TEST(NrpnMap, IsExactlyTheInverseOfTheNrpnColumn) {
  for (const auto& m : Models) {
    SCOPED_TRACE(m.model);
    // Load this model's map before reading PAMP, because the previous iteration left the other
    // model in it.
    MapModule::MphPam(m.model);
    std::map<int, int> expected;
    for (const LayoutRow& row : ProgramLayout::layoutFor(m.model))
      if (row.hasParameter()) expected[row.nrpn] = row.index;
    // Every entry of PAMP is checked, so a number with no row must read NoIndex rather than a
    // stale position.
    for (size_t n = 0; n < MapModule::PAMP.size(); ++n) {
      const auto it = expected.find(static_cast<int>(n));
      EXPECT_EQ(MapModule::PAMP[n], it == expected.end() ? MapModule::NoIndex : it->second) << "NRPN " << n;
    }
  }
}

// The map as documented by NRPN number, an independent account of the same
// facts as the rows: every number 0..116 of both models is covered.
TEST(NrpnMap, ReadsTheDocumentedPositionsForEveryNumber) {
  struct Span {
    int first, last;      // NRPN numbers
    int desktop, keyboard;  // position of `first`, -1 unlisted
  };
  // Each span maps NRPN first..last to consecutive positions starting at its base. For example,
  // {37, 64, 41, 42} puts Desktop NRPN 40 at 41 + 40 - 37 = 44 and Keyboard NRPN 40 at 45.
  const Span spans[] = {
      {0, 4, 0, 0},         {5, 9, 6, 6},         {10, 12, 12, 12},     {13, 14, 17, 16},
      {15, 27, 20, 20},     {28, 28, -1, 40},     {29, 29, 40, 41},     {30, 36, 33, 33},
      {37, 64, 41, 42},     {65, 76, 70, 71},     {77, 80, 101, 107},   {81, 90, 82, 83},
      {91, 92, 95, 101},    {93, 93, 15, 15},     {94, 94, 99, 105},    {95, 95, -1, 93},
      {96, 96, 16, 94},     {97, 97, 97, 103},    {98, 98, 69, 70},     {99, 99, -1, 95},
      {100, 100, 98, 104},  {101, 101, 100, 106}, {102, 104, -1, -1},   {105, 108, 105, -1},
      {109, 109, -1, -1},   {110, 110, -1, 19},   {111, 113, 92, 96},   {114, 114, 5, 5},
      {115, 115, 11, 11},   {116, 116, 19, 18},
  };
  for (int model : {Desktop, Keyboard}) {
    MapModule::MphPam(model);
    int next = 0;
    for (const Span& s : spans) {
      // A gap or overlap between spans stops this model's check, so the list cannot silently skip
      // a number.
      ASSERT_EQ(s.first, next) << "the spans must cover 0..116 in order";
      next = s.last + 1;
      const int base = model == Desktop ? s.desktop : s.keyboard;
      for (int n = s.first; n <= s.last; ++n)
        EXPECT_EQ(MapModule::PAMP[static_cast<size_t>(n)], base < 0 ? -1 : base + n - s.first)
            << model << " NRPN " << n;
    }
    EXPECT_EQ(next, 117);
  }
}

TEST(NrpnMap, HoldsOnlyTheLoadedModelAndResetsEmpty) {
  MapModule::MphPamDK();
  MapModule::MphPamKB();
  // NRPN 105 is listed only for the Desktop, so it must read NoIndex once the Keyboard map has
  // been loaded over it.
  EXPECT_EQ(MapModule::PAMP[105], MapModule::NoIndex) << "a Desktop knob entry survived the Keyboard load";
  // Model 0 is neither model, and loading it leaves the whole map empty.
  MapModule::MphPam(0);
  for (int n : MapModule::PAMP) EXPECT_EQ(n, MapModule::NoIndex);
  MapModule::MphPamDK();
  // resetAll also clears a map that has been loaded.
  ProgramState::resetAll();
  for (int n : MapModule::PAMP) EXPECT_EQ(n, MapModule::NoIndex);
}

// A received number lands only on a byte the model exchanges.
TEST(NrpnMap, DataIndexOfReceivedNumber) {
  struct Case {
    int model, nrpn, index;
  };
  // Numbers 120..183 map to the same position on both models. Numbers 117..119, 184 and up,
  // negatives, and any number under model 0 all give -1.
  const Case cases[] = {
      {Desktop, 0, 0},      {Desktop, 29, 40},    {Keyboard, 29, 41},   {Desktop, 28, -1},
      {Keyboard, 28, 40},   {Desktop, 120, 120},  {Keyboard, 183, 183}, {Desktop, 117, -1},
      {Desktop, 119, -1},   {Desktop, 184, -1},   {Desktop, 199, -1},   {Desktop, -1, -1},
      {Desktop, 511, -1},   {Desktop, 512, -1},   {Keyboard, 16383, -1}, {0, 5, -1},
  };
  for (const Case& c : cases) {
    MapModule::MphPam(c.model);
    EXPECT_EQ(MapModule::dataIndexOf(c.nrpn), c.index) << c.model << " NRPN " << c.nrpn;
  }
}

// nrpnOf is the reverse lookup of the map, and isKnownProgramByte is true exactly when nrpnOf
// finds a number.
TEST(LayoutLookup, NrpnAndKnownByteOfAPosition) {
  struct Case {
    int model, index, nrpn;
  };
  // The placeholders (Desktop 109 and 110, Keyboard 99 and 100), positions 111..119 and 184 upward
  // give -1, as do model 0 and the unknown model 38. Positions 120..183 answer with their own
  // number.
  const Case cases[] = {
      {Desktop, 0, 0},       {Desktop, 16, 96},    {Keyboard, 16, 13},   {Desktop, 40, 29},
      {Keyboard, 40, 28},    {Keyboard, 19, 110},  {Desktop, 108, 108},  {Keyboard, 110, 80},
      {Desktop, 109, -1},    {Desktop, 110, -1},   {Keyboard, 99, -1},   {Keyboard, 100, -1},
      {Desktop, 111, -1},    {Desktop, 117, -1},   {Desktop, 119, -1},   {Desktop, 120, 120},
      {Keyboard, 183, 183},  {Desktop, 184, -1},   {Keyboard, 255, -1},  {Desktop, 256, -1},
      {Desktop, -1, -1},     {0, 0, -1},           {0, 120, -1},         {38, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " position " << c.index);
    EXPECT_EQ(ProgramLayout::nrpnOf(c.model, c.index), c.nrpn);
    EXPECT_EQ(ProgramLayout::isKnownProgramByte(c.model, c.index), c.nrpn != -1);
    // The one-argument overloads read the global active model, so it is set to the case's model
    // first. The last case's model stays set after the loop.
    ModuleNew::DORUZ_MODEL = c.model;
    EXPECT_EQ(ProgramLayout::nrpnOf(c.index), c.nrpn) << "the active model's answer";
    EXPECT_EQ(ProgramLayout::isKnownProgramByte(c.index), c.nrpn != -1);
  }
}

TEST(LayoutLookup, RowOfActiveModel) {
  ModuleNew::DORUZ_MODEL = Keyboard;
  // rowOf answers for the active model. It returns null for a position outside the table (111 or
  // -1) and when no known model is active.
  ASSERT_NE(ProgramLayout::rowOf(101), nullptr);
  EXPECT_EQ(ProgramLayout::rowOf(101)->caption, "Tempo");
  EXPECT_EQ(ProgramLayout::rowOf(40)->control, ProgramLayout::ControlKind::Hidden);
  EXPECT_TRUE(ProgramLayout::rowOf(40)->hasParameter()) << "pan spread is a real byte though not shown";
  EXPECT_EQ(ProgramLayout::rowOf(111), nullptr);
  EXPECT_EQ(ProgramLayout::rowOf(-1), nullptr);
  ModuleNew::DORUZ_MODEL = Desktop;
  EXPECT_EQ(ProgramLayout::rowOf(101)->caption, "Sequence 1 Dest");
  // Desktop position 110 is a placeholder: rowOf still returns its row, but that row has no
  // parameter.
  EXPECT_FALSE(ProgramLayout::rowOf(110)->hasParameter());
  ModuleNew::DORUZ_MODEL = 0;
  EXPECT_EQ(ProgramLayout::rowOf(0), nullptr);
}

}  // namespace
