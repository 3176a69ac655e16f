/*
 * Pushes a whole program onto the editor's panels. show fills the main program panel's labels and
 * values, then the detached section panel when Win_FlashEA is 1, then the main sequencer panel
 * through ShowSequencer, all under one Declarations::GonotGuard. ShowSequencer reads the sequencer
 * items from model-dependent byte offsets and the 64 steps from a fixed offset. Display picks the
 * variant of the active model, and install makes it the program's display handler at static
 * initialisation.
 */
#include "editor/display/program_display.h"

#include "core/engine/engine_state.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "editor/panel/edit_a_con.h"
#include "editor/panel/panel_views.h"

namespace ProgramDisplay {
namespace {

// Byte offsets into a program: the tempo, clock-divide, trigger and on/off items, and the first of
// four consecutive track destinations.
struct SequencerBytes {
  int tempo, clockDivide, trigger, onOff, firstDestination;
};
// The Keyboard's offsets are the Desktop's plus six: tempo 95 becomes 101, and the track
// destinations 101..104 become 107..110.
constexpr SequencerBytes kDesktopSeq{95, 96, 99, 100, 101};
constexpr SequencerBytes kKeyboardSeq{101, 102, 105, 106, 107};
// Steps take bytes 120..183 for both models.
constexpr int kFirstStep = 120;
constexpr int kStepCount = 64;

// The oscillator-pitch destinations show a track's steps as note names.
bool isPitchDestination(int d) { return d == 1 || d == 2 || d == 3; }

void show(const Doruz_program& program, int model, int lastControl) {
  // Held until show returns, so it also covers the detached panel and the sequencer update at the
  // end.
  Declarations::GonotGuard quiet;
  if (EditACon* panel = EditorPanels::mainPanel()) {
    panel->ShowLabels(program);
    panel->ShowValues(program, lastControl);
  }
  // The section window shows the whole new program, not only its labels,
  // so it never mixes two programs.
  if (ModuleNew::Win_FlashEA == 1)
    if (EditACon* flash = EditorPanels::detachedPanel()) {
      flash->ShowLabels(program);
      // The detached panel always gets ControlCount - 1, whatever the model.
      flash->ShowValues(program, EditACon::ControlCount - 1);
    }
  if (Engine::SequencerPanelView* seq = EditorPanels::sequencerPanel(Engine::Panel::Main))
    ShowSequencer(*seq, program, model);
}

}  // namespace

void ShowSequencer(Engine::SequencerPanelView& seq, const Doruz_program& program, int model) {
  // Any model other than KeyboardModel reads the Desktop offsets.
  const SequencerBytes& b = model == ModuleNew::KeyboardModel ? kKeyboardSeq : kDesktopSeq;
  auto byte = [&program](int i) { return static_cast<int>(program.byte(static_cast<size_t>(i))); };
  // Items 4..7 take tempo, clock divide, trigger and on/off; items 0..3 are the track destinations
  // set in the loop below.
  seq.Par_SetValue(4, byte(b.tempo));
  seq.Par_SetValue(5, byte(b.clockDivide));
  seq.Par_SetValue(6, byte(b.trigger));
  seq.Par_SetValue(7, byte(b.onOff));
  for (int t = 0; t < 4; ++t) {
    const int d = byte(b.firstDestination + t);
    // Key mode is true only for destinations 1, 2 and 3: a track byte of 2 turns it on, a byte of
    // 4 turns it off.
    seq.SetKeyMode(t, isPitchDestination(d));
    seq.Par_SetValue(t, d);
  }
  // Step k comes from byte 120 + k, so step 63 comes from byte 183.
  for (int k = 0; k < kStepCount; ++k) seq.Seq_SetValue(k, byte(kFirstStep + k));
}

void Display_SoundDK(const Doruz_program& program, bool) {
  // 109 and 110 stand for no Desktop parameter
  show(program, ModuleNew::DesktopModel, 108);
}

void Display_SoundKB(const Doruz_program& program, bool) {
  // Unlike the Desktop's 108, the Keyboard passes the last control index as lastControl.
  show(program, ModuleNew::KeyboardModel, EditACon::ControlCount - 1);
}

void Display(const Doruz_program& program) {
  // Any other model shows nothing.
  if (ModuleNew::DORUZ_MODEL == ModuleNew::DesktopModel) Display_SoundDK(program, false);
  else if (ModuleNew::DORUZ_MODEL == ModuleNew::KeyboardModel) Display_SoundKB(program, false);
}

void install() {
  // Replaces whatever handler was set before; the static initialiser below runs this once at
  // start-up.
  Doruz_program::displayHandler() = [](const Doruz_program& program) { Display(program); };
}

namespace {
// A program shown anywhere reaches the editor's panels from the start.
[[maybe_unused]] const bool installedAtStart = (install(), true);
}  // namespace

}  // namespace ProgramDisplay
