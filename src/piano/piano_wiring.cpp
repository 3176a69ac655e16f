/*
 * Connects the virtual piano at start-up: install makes the editor's note player play through the
 * key module, binds the Piano action to showPiano, and forwards MIDI notes to the window only
 * through current(), so incoming MIDI never creates it.
 */
#include "piano/piano_wiring.h"

#include "editor/editor_actions.h"
#include "editor/section/flash_ea.h"
#include "midi/computer_keyboard_piano.h"
#include "midi/midi_app_timers.h"
#include "midi/midi_hooks.h"
#include "piano/v_piano.h"

namespace PianoWiring {

void showPiano() {
  // instance() creates the window on its first call; raise and activateWindow bring an existing
  // one to the front.
  VPiano* w = VPiano::instance();
  w->show();
  w->raise();
  w->activateWindow();
}

void install() {
  KeyStateTracker::watchApplication();
  FlashEA::notePlayer() = &Key_Piano_Module::PlayNoteON;
  EditorActions::install(EditorActions::Action::Piano, [](int) { showPiano(); });
  // the MIDI inputs call these only once the window has been opened
  midiHooks().NoteON = [](int note) {
    if (VPiano* w = VPiano::current()) w->NoteON(note);
  };
  midiHooks().NoteOFF = [](int note) {
    if (VPiano* w = VPiano::current()) w->NoteOFF(note);
  };
}

}  // namespace PianoWiring
