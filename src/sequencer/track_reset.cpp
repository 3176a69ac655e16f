/*
 * Resets one track of the edit program: the new values come from SequencerStep::trackResetValues,
 * and each of the track's steps is written through SequencerLinks::setStep.
 */
#include "sequencer/track_reset.h"

#include "core/sequencer/step_data.h"
#include "core/sequencer/track_reset.h"
#include "core/state/declaration_module.h"
#include "sequencer/sequencer_links.h"

namespace ModuleNew {

void ResetTrack(int track) {
  const ProgramRef program = Declaration_Module::EVL_EDIT;
  // No edit program, or a track outside 0..TrackCount-1, does nothing.
  if (!program || track < 0 || track >= SequencerStep::TrackCount) return;
  const auto values = SequencerStep::trackResetValues(*program, track);
  for (int k = 0; k < SequencerStep::StepsPerTrack; ++k)
    SequencerLinks::setStep(SequencerStep::panelIndex(track, k), values[static_cast<size_t>(k)]);
}

}  // namespace ModuleNew
