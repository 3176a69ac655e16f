#pragma once

#include <array>
#include <random>
#include <span>
#include <string_view>

#include "core/tools/program_bytes.h"

// "Program Genetics": 128 kids bred from a mother and a father, byte by
// byte. A pass works on the 256 program bytes alone; it sends nothing and
// changes neither parent.
namespace Breeding {

using SoundDesign::ProgramBytes;

// The index of the pressed mode button.
enum class Mode : int { Mix = 0, Morph = 1, Mutate = 2, Random = 3 };
inline constexpr std::array<std::string_view, 4> ModeCaptions{"Mix", "Morph", "Mutate", "Random"};

inline constexpr int KidCount = 128;
// Bytes 0..199 are bred; 200..255 are always the mother's.
inline constexpr int BredBytes = 200;

using Kids = std::array<ProgramBytes, KidCount>;

// One breeding pass into `kids`. For every kid k and every byte i below 200
// that is not excluded (nor protected), upward:
//   Mix, Mutate: the byte of a parent drawn 0 (mother) or 1 (father);
//   Morph: mother + floor((father - mother) * k / 127), no draw;
//   Random: a draw from min(i) to max(i);
// then clamped to the limits (max first, then min). Excluded and protected
// bytes keep the mother's value unclamped. The draws come in loop order,
// one per bred byte.
// `excluded`, `min` and `max` need at least 200 entries; false, with
// `kids` untouched, when one is shorter or the mode is unknown.
bool breed(Mode mode, const ProgramBytes& mother, const ProgramBytes& father, std::span<const bool> excluded,
           std::span<const int> min, std::span<const int> max, std::mt19937& random, Kids& kids);

}  // namespace Breeding
