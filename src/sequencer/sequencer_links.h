#pragma once

#include <functional>

class SeqAE;

// How the sequencer reaches, and is reached from, the rest of the program.
namespace SequencerLinks {

// The split-point note picker for a sequencer step (SplitW.ShowMe with the
// step's parameter 120..183), filled by the window that owns the picker. A
// key n picked there is meant to set the step to 2 x n through
// SeqAE::Seq_SetValue(parameter - 120, 2 x n, true) of mainPanel() when
// 2 x n is at most 125. Empty: a release on a step's caption opens nothing.
inline std::function<void(int parameter)> showStepNotePicker;
void openStepNotePicker(int parameter);

// The editor's sequencer panel (EditX.SQ) and the detached window's panel
// (FlashSQ.SQ); each panel registers itself while it exists.
SeqAE* mainPanel();
SeqAE* detachedPanel();
void registerPanel(bool main, SeqAE* panel);
void unregisterPanel(SeqAE* panel);

// One step write of the sequencer windows (the pattern functions, the
// templates, the track reset): Seq_SetValue(k, value, true) on the editor's
// panel, or straight to the engine, limited the same way, while the editor
// has no panel.
void setStep(int k, int value);

// Start-up: the Sequencer page, the engine's sequencer views, the sequencer
// commands of the editor, the detached window's hiding, received notes for
// the step-entry window and the template file of the file dialogs. Called
// once from App::wireWindows.
void install();

}  // namespace SequencerLinks
