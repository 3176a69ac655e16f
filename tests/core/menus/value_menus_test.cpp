/*
 * Checks ValueMenus, which builds trees of MenuItem nodes for choosing values. These are the
 * modulation destination tree, whose tail depends on a selector, the assign tree of desktop
 * positions, the clock tree and numbered parameter trees. Tests flatten a tree into its leaf tags
 * in display order with leafTags, find one leaf by submenu and text with findLeaf, and count
 * leaves with leafCount. treeForKind picks which tree, if any, a parameter kind gets.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

#include "core/menus/value_menus.h"

namespace {

using ValueMenus::MenuItem;

// Inclusive run, so range(0, 12) holds 13 values.
std::vector<int32_t> range(int32_t from, int32_t to) {
  std::vector<int32_t> v(static_cast<size_t>(to - from + 1));
  std::iota(v.begin(), v.end(), from);
  return v;
}

std::vector<int32_t> join(std::initializer_list<std::vector<int32_t>> parts) {
  std::vector<int32_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(ValueMenus, DestinationTreeByModelAndBox) {
  // Every selector shares this start: Off (tag 0), tags 1 to 8, the sub-oscillators 45 and 46,
  // then 9 to 43; only the tail after it differs.
  const auto body = join({{0}, range(1, 8), {45, 46}, range(9, 43)});
  struct Case {
    int32_t flag;
    std::vector<int32_t> tail;
  };
  // Selectors 0 and 40 add just 44. 441, 442 and 400 also add 47, and 401 and 403 add 48 as well.
  // An unknown selector such as 12345 adds nothing.
  const std::vector<Case> cases = {
      {0, {44}},            {40, {44}},           {441, {44, 47}},  {442, {44, 47}},
      {400, {44, 47}},      {401, {44, 47, 48}},  {403, {44, 47, 48}}, {12345, {}},
  };
  for (const Case& c : cases) {
    const MenuItem menu = ValueMenus::destinationTree(c.flag);
    std::vector<int32_t> expected = body;
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(ValueMenus::leafTags(menu), expected) << "selector " << c.flag;
  }
}

TEST(ValueMenus, DestinationTreeTextsAndPlaces) {
  struct Case {
    int32_t flag;
    const char* submenu;
    const char* text;
    int32_t tag;
  };
  // The same tag reads differently by selector: 44 is Audio In Vol for 0 but Feedback Vol for 400,
  // and the sequencer slew is tag 47 for 441 and 442 but 48 for 401 and 403.
  const std::vector<Case> cases = {
      {0, "", "Off", 0},
      {0, "OSC", "Osc All PW", 8},
      {0, "OSC", "Sub Osc 2", 46},
      {0, "", "Output Pan", 13},
      {0, "LFO", "LFO All Amt", 23},
      {0, "ENVELOPE", "Env All Releases", 39},
      {0, "", "Audio In Vol", 44},
      {441, "", "Sequencer 1 Slew", 47},
      {442, "", "Sequencer 3 Slew", 47},
      {400, "", "Feedback Vol", 44},
      {400, "", "Feedback Gain", 47},
      {401, "", "Sequencer 1 Slew", 48},
      {403, "", "Sequencer 3 Slew", 48},
  };
  for (const Case& c : cases) {
    const MenuItem menu = ValueMenus::destinationTree(c.flag);
    // An empty submenu name means the leaf sits at the top level.
    const MenuItem* item = ValueMenus::findLeaf(menu, c.submenu, c.text);
    ASSERT_NE(item, nullptr) << c.flag << " " << c.text;
    EXPECT_EQ(item->tag, c.tag) << c.text;
  }
  // the sub-oscillators stand last in OSC
  const MenuItem menu = ValueMenus::destinationTree(0);
  // Child 1 of the root is the OSC submenu, right after the top-level Off item.
  const MenuItem& osc = menu.children[1];
  ASSERT_TRUE(osc.submenu);
  EXPECT_EQ(osc.children.back().tag, 46);
  EXPECT_EQ(osc.children[osc.children.size() - 2].tag, 45);
}

TEST(ValueMenus, AssignTreeOffersEveryDesktopPositionOnceUnderItsOwnGroup) {
  const MenuItem menu = ValueMenus::assignTree();
  const auto tags = ValueMenus::leafTags(menu);
  // The 189 leaves are exactly positions 0 to 108 and 120 to 199 with no repeats; 109 to 119 are
  // not offered.
  EXPECT_EQ(tags.size(), 189u);
  const std::set<int32_t> unique(tags.begin(), tags.end());
  EXPECT_EQ(unique, [] {
    std::set<int32_t> s;
    for (int32_t i = 0; i <= 108; ++i) s.insert(i);
    for (int32_t i = 120; i <= 199; ++i) s.insert(i);
    return s;
  }());

  struct Case {
    const char* submenu;
    const char* text;
    int32_t tag;
  };
  // Submenu titles must match exactly, including the trailing blank in "SEQUENCER MOD/CNTR ".
  const std::vector<Case> cases = {
      {"OSC", "OSC1 FREQ", 0},          {"OSC", "OSC 1->2 Mix", 17},       {"", "Key Assign", 16},
      {"LOWPASS FILTER", "Filter Env Release", 31}, {"LFO", "LFO 1 Freq", 41},
      {"ENVELOPE 3", "Env 3 Mod Destin", 61}, {"MODULATION", "Mod 1 Source", 70},
      {"CONTROLS", "Pressure Amount", 84}, {"", "BMP Tempo", 95},
      {"SEQUENCER MOD/CNTR ", "Knob 4", 108}, {"SEQ 3 STEPS", "Seq 3 Step 16", 167},
      {"NAME CHAR", "Name Character 16", 199},
  };
  for (const Case& c : cases) {
    const MenuItem* item = ValueMenus::findLeaf(menu, c.submenu, c.text);
    ASSERT_NE(item, nullptr) << c.submenu << " / " << c.text;
    EXPECT_EQ(item->tag, c.tag);
  }
}

TEST(ValueMenus, ClockAndParameterTrees) {
  // The clock tree has four leaves tagged 0 to 3.
  EXPECT_EQ(ValueMenus::leafTags(ValueMenus::clockTree()), range(0, 3));
  EXPECT_NE(ValueMenus::findLeaf(ValueMenus::clockTree(), "", "External-Sent"), nullptr);

  struct Case {
    int32_t kind, highest;
    std::vector<int32_t> tags;
  };
  const std::vector<Case> cases = {
      {92, 12, range(0, 12)},         // clock divide: all 13 names
      {92, 40, range(0, 12)},         // values past a closed list are left out
      {120, 127, {126, 127}},         // only rest and reset have names
      {38, 0, {0}},                   // a maximum of 0 offers one item
      {97, -1, {}},                   // below 0: nothing to choose
      {3, 1000, range(0, 255)},       // plain numbers stop at the largest byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueMenus::leafTags(ValueMenus::parameterTree(c.kind, c.highest)), c.tags) << c.kind;
  // Named entries keep their trailing blanks, so the exact text "Low Note " is needed.
  EXPECT_NE(ValueMenus::findLeaf(ValueMenus::parameterTree(95, 5), "", "Low Note "), nullptr);
}

TEST(ValueMenus, KindChoosesTheMenu) {
  struct Case {
    int32_t kind;
    size_t leaves;  // 0: no menu at all
  };
  // With a highest value of 22, the destination kinds give 47 to 49 leaves, matching their
  // selectors above. Kind 105 gives the 189-leaf assign tree, 999 gives four leaves, 65 gives 23,
  // and 111 gives no menu.
  const std::vector<Case> cases = {
      {40, 47}, {441, 48}, {442, 48}, {400, 48}, {401, 49}, {403, 49},
      {105, 189}, {999, 4}, {111, 0}, {65, 23},
  };
  for (const Case& c : cases) {
    auto tree = ValueMenus::treeForKind(c.kind, 22);
    if (c.leaves == 0) {
      EXPECT_FALSE(tree) << c.kind;
      continue;
    }
    ASSERT_TRUE(tree) << c.kind;
    EXPECT_EQ(ValueMenus::leafCount(*tree), c.leaves) << c.kind;
  }
}

}  // namespace
