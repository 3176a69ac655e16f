#include "core/tools/breeding.h"

#include <algorithm>
#include <utility>

namespace Breeding {

namespace {

// floor(a / b) for b > 0, also for a negative a.
constexpr int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Morph's kid k: the exact floor of the difference times k / 127, so a rising
// difference rounds toward the mother and a falling one away from her.
constexpr int morphed(int mother, int father, int k) { return mother + floorDiv((father - mother) * k, KidCount - 1); }
static_assert(morphed(0, 100, 1) == 0 && morphed(100, 0, 1) == 99);
static_assert(morphed(7, 200, 0) == 7 && morphed(7, 200, 127) == 200);

int draw(std::mt19937& random, int lo, int hi) {
  // a table whose minimum exceeds its maximum still costs one draw; the
  // clamp then gives the minimum
  if (lo > hi) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(random);
}

}  // namespace

bool breed(Mode mode, const ProgramBytes& mother, const ProgramBytes& father, std::span<const bool> excluded,
           std::span<const int> min, std::span<const int> max, std::mt19937& random, Kids& kids) {
  if (excluded.size() < BredBytes || min.size() < BredBytes || max.size() < BredBytes) return false;
  if (mode != Mode::Mix && mode != Mode::Morph && mode != Mode::Mutate && mode != Mode::Random) return false;

  std::array<bool, BredBytes> kept{};
  for (int i = 0; i < BredBytes; ++i) kept[static_cast<size_t>(i)] = excluded[static_cast<size_t>(i)];
  for (int p : SoundDesign::ProtectedProgramBytes) kept[static_cast<size_t>(p)] = true;

  for (int k = 0; k < KidCount; ++k) {
    ProgramBytes& kid = kids[static_cast<size_t>(k)];
    kid = mother;
    for (size_t i = 0; i < BredBytes; ++i) {
      if (kept[i]) continue;
      int v = 0;
      switch (mode) {
        case Mode::Mix:
        case Mode::Mutate: v = draw(random, 0, 1) == 0 ? mother[i] : father[i]; break;
        case Mode::Morph: v = morphed(mother[i], father[i], k); break;
        case Mode::Random: v = draw(random, min[i], max[i]); break;
      }
      // the limit tables hold byte values; this only keeps the cast honest
      v = SoundDesign::clampToLimits(v, min[i], max[i]);
      kid[i] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }
  }
  return true;
}

}  // namespace Breeding
