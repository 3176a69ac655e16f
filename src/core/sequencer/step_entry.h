#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The rules of the step-entry window ("Sequencer Edit") apart from its
// controls: notes into step values, the transpositions and their limits, the
// key offset, and the texts it draws.
namespace StepEntry {

inline constexpr int HighestValue = 127;
inline constexpr int HighestOctave = 5;  // of the on-screen piano

// A received note with the key offset (octaves): 2 x (note + 12 x offset).
inline constexpr int receivedValue(int note, int keyOffset) { return 2 * (note + 12 * keyOffset); }
// A piano key at the piano's octave: 2 x the note, or nothing above note 127.
std::optional<int> pianoValue(int key, int octave);
// Whether the window takes a value at all (0..127).
inline constexpr bool acceptable(int value) { return value >= 0 && value <= HighestValue; }

enum class Transpose { SmallUp, SmallDown, OctaveUp, OctaveDown };
// The shift of a transposition, or nothing when the track's highest or
// lowest value forbids it: +1 while the highest is below 125, -1 while the
// lowest is above 0, +12 while the highest is at most 112, -12 while the
// lowest is above 12.
std::optional<int> transposeShift(Transpose kind, const std::array<int, 16>& values);

// The key-offset box: nine rows "-4 Oct" .. "+4 Oct", "NONE" in the middle.
inline constexpr std::array<std::string_view, 9> KeyOffsetRows{
    {"-4 Oct", "-3 Oct", "-2 Oct", "-1 Oct", "NONE", "+1 Oct", "+2 Oct", "+3 Oct", "+4 Oct"}};
// The offset of a chosen row; a row that is not listed keeps `last`.
int keyOffsetOfRow(int row, int last);
inline constexpr int rowOfKeyOffset(int offset) { return offset + 4; }

// The text on a step button: the value's note name, "RST" or "OFF".
std::string stepButtonLabel(int value);

// Left edge of step column i: groups of four, 45 apart, 52 between groups.
inline constexpr int columnLeft(int i) { return 67 + 187 * (i / 4) + 45 * (i % 4); }

}  // namespace StepEntry
