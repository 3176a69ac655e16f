/*
 * Implements the step-entry window's value rules: piano keys to step values, transposition limits
 * over a whole track, and the key-offset rows.
 */
#include "core/sequencer/step_entry.h"

#include <algorithm>

#include "core/sequencer/step_data.h"

namespace StepEntry {

std::optional<int> pianoValue(int key, int octave) {
  const int note = key + 12 * octave;
  // Key 5 at octave 3 is note 41, which gives value 82; a note past 127 gives nothing.
  if (note < 0 || note > 127) return std::nullopt;
  return 2 * note;
}

std::optional<int> transposeShift(Transpose kind, const std::array<int, 16>& values) {
  const int highest = *std::max_element(values.begin(), values.end());
  const int lowest = *std::min_element(values.begin(), values.end());
  switch (kind) {
    case Transpose::SmallUp: return highest < 125 ? std::optional(1) : std::nullopt;
    case Transpose::SmallDown: return lowest > 0 ? std::optional(-1) : std::nullopt;
    // A highest value of 113 refuses the octave up, since 125 is not below 125.
    case Transpose::OctaveUp: return highest + 12 < 125 ? std::optional(12) : std::nullopt;
    case Transpose::OctaveDown: return lowest > 12 ? std::optional(-12) : std::nullopt;
  }
  return std::nullopt;
}

int keyOffsetOfRow(int row, int last) {
  // Row 0 gives -4 and row 8 gives +4; a row of -1 or 9 leaves the offset at last.
  if (row < 0 || row >= static_cast<int>(KeyOffsetRows.size())) return last;
  return row - 4;
}

std::string stepButtonLabel(int value) { return SequencerStep::stepCaption(value, true); }

}  // namespace StepEntry
