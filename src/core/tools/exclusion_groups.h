#pragma once

#include <vector>

// The parameter groups that the genetics window's group boxes keep out of
// breeding, per model. Groups 0..13 are the sound-parameter groups of the
// model's program layout (so "OSC 1-2" is bytes 0..14 and 17 on both
// models); 14..17 are the four sequencer tracks and 18 the name, alike on
// both models.
namespace ExclusionGroups {

inline constexpr int GroupCount = 19;

// The program bytes of group g for a model, ascending; empty for an unknown
// model or a group outside 0..18.
std::vector<int> bytesOf(int model, int group);

}  // namespace ExclusionGroups
