#pragma once

#include <array>
#include <span>
#include <string_view>

#include "core/tools/program_bytes.h"

// The Morpher's 101 programs between a base and a target, step s moving
// every byte s percent of the way, computed all at once so that a slider
// move only picks a ready step.
namespace Morphing {

using SoundDesign::ProgramBytes;

inline constexpr int StepCount = 101;  // 0 % .. 100 %
using Steps = std::array<ProgramBytes, StepCount>;

// One preserve option: the program bytes (inclusive ranges) it holds at the
// base. The ranges name program bytes, not parameters, so they are the same
// for both models.
struct ByteRange {
  int first;
  int last;
};
struct PreserveOption {
  int index;  // the option box, and the flag in MorpherModule::UseCurMph
  std::string_view caption;
  std::array<ByteRange, 2> ranges;
  int rangeCount;
};

inline constexpr int OptionCount = 11;  // flags 0..10; 2, 5 and 8..10 hold nothing
inline constexpr int UseController = 7;  // keeps its own state only
// In the order they are applied.
inline constexpr std::array<PreserveOption, 5> PreserveOptions{{
    {0, "Preserve base Sequencer", {{{99, 104}, {120, 183}}}, 2},
    {6, "Preserve Freq/Tune", {{{0, 1}, {6, 7}}}, 2},
    {3, "Preserve base Oscillators", {{{0, 14}, {17, 17}}}, 2},
    {1, "Preserve base Mod Sources/Dest", {{{70, 81}, {}}}, 1},
    {4, "Preserve base Controls Setting", {{{82, 94}, {}}}, 1},
}};

// Held flags by program byte, 0..400: entry p + 200 repeats entry p for
// p < 200, so bytes 200..255 follow bytes 0..55. Entry 400 stays 0.
using HeldFlags = std::array<int, 401>;

// The held flags of the options whose flag is 1 (`useCurMph` indexed like
// the option boxes; missing entries count as 0). Protected bytes are not
// included here: morph() holds them itself.
HeldFlags preserveFlags(std::span<const int> useCurMph);

// Byte value at step s (0..100) before the clamp: base + d * (s / 100.0),
// the division first, each operation rounded on its own, the fraction
// dropped. Since s / 100 is rarely exact, 0 to 100 gives 28 at step 29 and
// 56, 57 at steps 57, 58; sounds made before depend on these exact values.
int stepValue(int base, int target, int step);

// All 101 steps. A byte whose held flag is nonzero, and every protected
// byte, keeps the base value unclamped; every other byte takes stepValue
// clamped to its limits (max first, then min), steps 0 and 100 included.
// `held`, `min` and `max` need at least 256 entries; false, with `steps`
// untouched, when one is shorter.
bool morph(const ProgramBytes& base, const ProgramBytes& target, std::span<const int> held, std::span<const int> min,
           std::span<const int> max, Steps& steps);

}  // namespace Morphing
