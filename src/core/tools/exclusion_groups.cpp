/*
 * Maps an exclusion group to program byte indices. The name group and the four track groups are
 * fixed ranges, and every other group is the model's layout rows whose group matches. An unknown
 * model gives nothing, even for the fixed groups.
 */
#include "core/tools/exclusion_groups.h"

#include "core/params/program_layout.h"
#include "core/program/doruz_program.h"

namespace ExclusionGroups {

namespace {

constexpr int FirstTrackGroup = 14;
constexpr int NameGroup = 18;
constexpr int TrackLength = 16;

void addRange(std::vector<int>& bytes, int first, int count) {
  for (int i = first; i < first + count; ++i) bytes.push_back(i);
}

}  // namespace

std::vector<int> bytesOf(int model, int group) {
  std::vector<int> bytes;
  const auto rows = ProgramLayout::layoutFor(model);
  if (rows.empty() || group < 0 || group >= GroupCount) return bytes;
  if (group == NameGroup) {
    addRange(bytes, static_cast<int>(Doruz_program::NamePos), static_cast<int>(Doruz_program::NameLength));
  } else if (group >= FirstTrackGroup) {
    // Track groups 14..17 are consecutive 16-byte blocks starting at ProgramLayout::FirstStep, so
    // group 15 starts 16 bytes after it.
    addRange(bytes, ProgramLayout::FirstStep + TrackLength * (group - FirstTrackGroup), TrackLength);
  } else {
    for (const ProgramLayout::LayoutRow& row : rows)
      if (row.group == group) bytes.push_back(row.index);
  }
  return bytes;
}

}  // namespace ExclusionGroups
