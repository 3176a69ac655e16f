/*
 * Fills the hooks that the editor, the parameter engine, the editor window and the MIDI layer
 * expose with calls into the shell's windows, so those layers reach the windows only through these
 * callbacks.
 */
#include "shell/shell_wiring.h"

#include "editor/edit_x.h"
#include "editor/editor_actions.h"
#include "editor/engine_wiring.h"
#include "midi/midi_hooks.h"
#include "shell/about.h"
#include "shell/adosup.h"
#include "shell/debug_window.h"
#include "shell/pref_win.h"
#include "shell/split_w.h"

namespace ShellWiring {
namespace {

// Showing, raising and activating together bring a hidden or buried window to the front and give
// it the keyboard.
void bringForward(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

void install() {
  using EditorActions::Action;
  EditorActions::install(Action::About, [](int) { bringForward(About::shared()); });
  EditorActions::install(Action::Preferences, [](int) { bringForward(PrefWin::shared()); });
  EditorActions::install(Action::OsUpdate, [](int) { ZIZ_FileL_Module::OSUPDATER(); });

  // The picker is moved before ShowMe sizes and shows it, so it appears at topLeft; the data index
  // then decides its width.
  EngineWiring::setNotePickerWindow([](int dataIndex, QPoint topLeft) {
    SplitW* picker = SplitW::shared();
    picker->move(topLeft);
    picker->ShowMe(dataIndex);
  });
  EditX::hooks().closeNotePicker = [] { SplitW::closeIfOpen(); };

  midiHooks().midiLog = [](std::span<const uint8_t> bytes) { Debug::shared()->PrintXS(bytes); };
}

}  // namespace ShellWiring
