/*
 * Keeps the two sequencer panel slots and wires the sequencer windows into the editor, the engine,
 * the file dialogs and the MIDI hooks. Panels put themselves into the slots and take themselves
 * out again; setStep prefers the main panel and falls back to a direct parameter change when none
 * is registered. The commands and hooks are empty until install() has run.
 */
#include "sequencer/sequencer_links.h"

#include "core/engine/param_engine.h"
#include "core/sequencer/step_data.h"
#include "core/state/program_state.h"
#include "core/state/seq_module.h"
#include "editor/edit_x.h"
#include "editor/editor_actions.h"
#include "editor/panel/panel_views.h"
#include "editor/sequencer_page.h"
#include "midi/midi_hooks.h"
#include "sequencer/flash_sq.h"
#include "sequencer/seq_ae.h"
#include "sequencer/seq_edit.h"
#include "sequencer/seq_fun.h"
#include "sequencer/seqlib_win.h"
#include "sequencer/track_reset.h"

namespace SequencerLinks {
namespace {

// Function-local statics give each slot one storage place, chosen by a bool: true for the editor's
// panel, false for the detached one.
SeqAE*& slot(bool main) {
  static SeqAE* mainPanel = nullptr;
  static SeqAE* detached = nullptr;
  return main ? mainPanel : detached;
}

using EditorActions::Action;

}  // namespace

void openStepNotePicker(int parameter) {
  if (showStepNotePicker) showStepNotePicker(parameter);
}

SeqAE* mainPanel() { return slot(true); }
SeqAE* detachedPanel() { return slot(false); }

void registerPanel(bool main, SeqAE* panel) { slot(main) = panel; }

void unregisterPanel(SeqAE* panel) {
  // Every slot holding this panel is cleared, so a panel registered in both slots leaves no
  // pointer behind.
  for (bool main : {true, false})
    if (slot(main) == panel) slot(main) = nullptr;
}

void setStep(int k, int value) {
  // Steps outside 0..StepCount-1 are dropped silently.
  if (k < 0 || k >= SequencerStep::StepCount) return;
  if (SeqAE* panel = mainPanel()) {
    panel->Seq_SetValue(k, value, true);
    return;
  }
  // Without a panel, step k is parameter FirstParameter + k, and the value is clamped to the
  // limits of that step's track before it goes to the engine.
  const int p = SequencerStep::FirstParameter + k;
  ModuleNew::SendParamChange(1, p, 0, p, SequencerStep::clampToTrack(SequencerStep::trackOf(k), value), true);
}

void install() {
  sequencerPageFactory() = [](QWidget* parent) -> SequencerPage* { return new SeqAE(parent, true); };
  EditorPanels::setSequencerLookup([](Engine::Panel which) -> Engine::SequencerPanelView* {
    // Any panel kind other than Main gets the detached panel, which may be null.
    return which == Engine::Panel::Main ? mainPanel() : detachedPanel();
  });
  EditorActions::install(Action::SeqFunctions, [](int track) { SeqFun::open(track); });
  EditorActions::install(Action::SeqStepEditor, [](int track) { SeqEdit::shared()->ShowMe(0, track); });
  EditorActions::install(Action::SeqReset, [](int track) { ModuleNew::ResetTrack(track); });
  EditorActions::install(Action::SeqTemplates, [](int) { SeqlibWin::open(); });
  SeqlibWin::installFileKind();
  // Both hooks act only when their window already exists; neither creates one.
  EditX::hooks().hideSequencerPopOut = [] {
    if (FlashSQ* w = FlashSQ::existing()) w->hide();
  };
  midiHooks().ChangeByKey = [](int note) {
    if (SeqEdit* w = SeqEdit::existing()) w->ChangeByKey(note);
  };
}

}  // namespace SequencerLinks
