/*
 * Builds the Morpher's steps. preserveFlags turns the chosen option boxes into per-byte held
 * flags. morph combines those flags with the protected bytes to decide which bytes stay at the
 * base. stepValue gives every other byte its value at each percent.
 */
#include "core/tools/morphing.h"

#include <algorithm>

namespace Morphing {

HeldFlags preserveFlags(std::span<const int> useCurMph) {
  std::array<int, 200> low{};
  for (const PreserveOption& option : PreserveOptions) {
    const auto at = static_cast<size_t>(option.index);
    // An option counts only when its flag is exactly 1; an option index past the end of useCurMph
    // is skipped.
    if (at >= useCurMph.size() || useCurMph[at] != 1) continue;
    for (int r = 0; r < option.rangeCount; ++r)
      for (int p = option.ranges[static_cast<size_t>(r)].first; p <= option.ranges[static_cast<size_t>(r)].last; ++p)
        low[static_cast<size_t>(p)] = 1;
  }
  HeldFlags flags{};
  for (size_t p = 0; p < low.size(); ++p) flags[p] = flags[p + 200] = low[p];
  return flags;
}

int stepValue(int base, int target, int step) {
  const int difference = target - base;
  const double fraction = step / 100.0;
  const double product = difference * fraction;
  // base + product lies between two byte values, so it is never negative and the cast floors it:
  // 10 to 0 at step 15 gives 10 - 1.5 = 8.5, stored as 8.
  return static_cast<int>(base + product);
}

bool morph(const ProgramBytes& base, const ProgramBytes& target, std::span<const int> held, std::span<const int> min,
           std::span<const int> max, Steps& steps) {
  constexpr size_t Size = SoundDesign::ProgramSize;
  if (held.size() < Size || min.size() < Size || max.size() < Size) return false;
  std::array<bool, Size> kept{};
  for (size_t p = 0; p < Size; ++p) kept[p] = held[p] != 0;
  for (int p : SoundDesign::ProtectedProgramBytes) kept[static_cast<size_t>(p)] = true;

  for (int s = 0; s < StepCount; ++s) {
    ProgramBytes& step = steps[static_cast<size_t>(s)];
    for (size_t p = 0; p < Size; ++p) {
      if (kept[p]) {
        step[p] = base[p];
        continue;
      }
      const int v = SoundDesign::clampToLimits(stepValue(base[p], target[p], s), min[p], max[p]);
      step[p] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }
  }
  return true;
}

}  // namespace Morphing
