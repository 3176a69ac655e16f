/*
 * Decides what a track reset writes, based on the program's current steps.
 */
#include "core/sequencer/track_reset.h"

#include "core/sequencer/step_data.h"
#include "core/state/declaration_module.h"

namespace SequencerStep {

std::array<int, 16> trackResetValues(const Doruz_program& program, int track) {
  bool anySet = false;
  // The scan stops at the first step above 0. An all-zero track fills with its highest values, so
  // two resets alternate once the program holds the written values.
  for (int k = 0; k < StepsPerTrack && !anySet; ++k)
    anySet = program.byte(static_cast<size_t>(parameter(track, k))) > 0;
  std::array<int, 16> values{};
  if (!anySet)
    for (int k = 0; k < StepsPerTrack; ++k)
      values[static_cast<size_t>(k)] = Declaration_Module::sp_max[static_cast<size_t>(parameter(track, k))];
  return values;
}

}  // namespace SequencerStep
