#pragma once

#include "core/engine/engine_state.h"
#include "core/program/doruz_program.h"

// Showing a whole program on the editor window: the labels, every control of
// the program panel, the three envelope graphs and the sequencer page, with
// GONOT held so that nothing reached from the update transmits.
namespace ProgramDisplay {

// The Desktop's and the Keyboard's display of a program. The send flag is
// handed to the 64 sequencer steps only; every caller passes false.
void Display_SoundDK(const Doruz_program& program, bool flag = false);
void Display_SoundKB(const Doruz_program& program, bool flag = false);
// The variant of the active model; any other model shows nothing.
void Display(const Doruz_program& program);

// Installs Display as Doruz_program::displayHandler(); done once at start-up
// (static initialisation), again by anyone who replaced the handler.
void install();

// The sequencer half of a display onto any sequencer panel: the four items,
// the track destinations with their note-name modes, then the 64 steps.
void ShowSequencer(Engine::SequencerPanelView& seq, const Doruz_program& program, int model);

}  // namespace ProgramDisplay
