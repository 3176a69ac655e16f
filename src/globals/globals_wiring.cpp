/*
 * Connects the global-settings handlers to the MIDI and editor layers. install() stores
 * PGlobals_Module's handlers in the MIDI hooks and the global channel object, and registers the
 * Global command. The command is enabled only while the Desktop or Keyboard model is active, and
 * it opens that model's window through showGlobalSettings.
 */
#include "globals/globals_wiring.h"

#include "core/state/module_new.h"
#include "editor/editor_actions.h"
#include "globals/glb_dk.h"
#include "globals/glb_kb.h"
#include "globals/pglobals_module.h"
#include "midi/midi_hooks.h"
#include "midi/midi_io_window.h"

namespace GlobalsWiring {

namespace {
// Raising and activating as well as showing brings a window that is already open, but buried, to
// the front with focus.
void bringUp(GlobalSettingsWindow* window) {
  window->show();
  window->raise();
  window->activateWindow();
}
}  // namespace

void showGlobalSettings() {
  if (ModuleNew::isDesktop()) bringUp(GlbDK::instance());
  if (ModuleNew::isKeyboard()) bringUp(GlbKB::instance());
}

void install() {
  MidiHooks& hooks = midiHooks();
  hooks.MAIN_ParameterMapDK = PGlobals_Module::MAIN_ParameterMapDK;
  hooks.MAIN_ParameterMapKB = PGlobals_Module::MAIN_ParameterMapKB;
  hooks.Main_Dump = PGlobals_Module::Main_Dump;
  MIDI_IO::globalChannel().MAIN_ParameterDK = PGlobals_Module::MAIN_ParameterDK;
  MIDI_IO::globalChannel().SetMidiChan = PGlobals_Module::SetMidiChan;
  EditorActions::install(
      EditorActions::Action::Global, [](int) { showGlobalSettings(); },
      [] { return ModuleNew::isDesktop() || ModuleNew::isKeyboard(); });
}

}  // namespace GlobalsWiring
