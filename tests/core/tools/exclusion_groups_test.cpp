/*
 * Checks ExclusionGroups::bytesOf against a hand-written table of inclusive byte spans for every
 * group on both the Desktop and the Keyboard model. Each span list is expanded into the exact byte
 * sequence it covers and compared as a whole vector, so the order and count of the returned bytes
 * matter, not only which bytes are in them. A second test checks that bytes 15, 16, 18 and 19
 * belong to no group on either model, and that an unknown model or a group number outside the
 * table yields an empty list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/module_new.h"
#include "core/tools/exclusion_groups.h"

namespace {

struct Span {
  int first, last;
};
struct GroupRow {
  int group;
  std::vector<Span> desktop, keyboard;
};

// Spans are expanded in table order from first to last inclusive, so a span such as {17, 17} adds
// one byte and one with last below first adds none.
std::vector<int> expand(const std::vector<Span>& spans) {
  std::vector<int> out;
  for (const Span& s : spans)
    for (int i = s.first; i <= s.last; ++i) out.push_back(i);
  return out;
}

// The groups as the window's documentation lists them, both models.
const std::vector<GroupRow> Table = {
    {0, {{0, 14}, {17, 17}}, {{0, 14}, {17, 17}}},
    {1, {{20, 31}}, {{20, 31}}},
    {2, {{32, 40}}, {{32, 41}}},
    {3, {{41, 45}}, {{42, 46}}},
    {4, {{46, 50}}, {{47, 51}}},
    {5, {{51, 55}}, {{52, 56}}},
    {6, {{56, 60}}, {{57, 61}}},
    {7, {{61, 69}}, {{62, 70}}},
    {8, {{70, 81}}, {{71, 82}}},
    {9, {{82, 91}}, {{83, 92}}},
    {10, {{95, 100}}, {{101, 106}}},
    {11, {{101, 104}}, {{107, 110}}},
    {12, {{105, 108}}, {{93, 95}}},
    {13, {{92, 94}}, {{96, 98}}},
    {14, {{120, 135}}, {{120, 135}}},
    {15, {{136, 151}}, {{136, 151}}},
    {16, {{152, 167}}, {{152, 167}}},
    {17, {{168, 183}}, {{168, 183}}},
    {18, {{184, 199}}, {{184, 199}}},
};

TEST(ExclusionGroups, BytesOfEveryGroupForBothModels) {
  for (const GroupRow& row : Table) {
    SCOPED_TRACE("group " + std::to_string(row.group));
    // Group 0 on the Desktop must come back as 0..14 followed by 17, sixteen bytes in that order.
    EXPECT_EQ(ExclusionGroups::bytesOf(ModuleNew::DesktopModel, row.group), expand(row.desktop));
    EXPECT_EQ(ExclusionGroups::bytesOf(ModuleNew::KeyboardModel, row.group), expand(row.keyboard));
  }
}

TEST(ExclusionGroups, BytesOutsideEveryGroupAndUnknownInputs) {
  for (int model : {ModuleNew::DesktopModel, ModuleNew::KeyboardModel})
    for (int g = 0; g < ExclusionGroups::GroupCount; ++g)
      for (int b : ExclusionGroups::bytesOf(model, g)) EXPECT_TRUE(b != 15 && b != 16 && b != 18 && b != 19) << b;
  // Model 0 is neither model, so even group 0 gives nothing.
  EXPECT_TRUE(ExclusionGroups::bytesOf(0, 0).empty());
  // The table stops at group 18, so 19 is the first group past it.
  EXPECT_TRUE(ExclusionGroups::bytesOf(ModuleNew::DesktopModel, 19).empty());
  EXPECT_TRUE(ExclusionGroups::bytesOf(ModuleNew::DesktopModel, -1).empty());
}

}  // namespace
