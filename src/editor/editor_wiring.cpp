/*
 * Wires the editor into the rest of the program at start-up and shows its window. install() runs
 * the engine, program display, command router and MIDI hook installers in that order, then sends
 * MIDI status text to the editor's status label. showEditor() builds the window on first use and
 * brings it forward. preparePictures() draws the editor's artwork ahead of its first paint.
 */
#include "editor/editor_wiring.h"

#include <QString>

#include "base/resources/pictures.h"
#include "controls/qel_label.h"
#include "editor/command_router.h"
#include "editor/display/program_display.h"
#include "editor/edit_x.h"
#include "editor/engine_wiring.h"
#include "midi/midi_hooks.h"
#include "midi/midi_io_window.h"

namespace EditorWiring {

void install() {
  EngineWiring::install();
  ProgramDisplay::install();
  CommandRouter::install();
  MIDI_IO::installHooks();
  midiHooks().editorStatus = [](const std::string& text) {
    // The window is looked up on every call rather than captured, so status text that arrives
    // while there is no window, or no status label, is dropped.
    if (EditX* w = EditX::existing(); w && w->StatLab) w->StatLab->Caption(QString::fromStdString(text));
  };
}

void showEditor() {
  EditX* w = EditX::shared();
  w->show();
  w->raise();
  w->activateWindow();
}

void preparePictures() {
  // Each accessor draws its picture once and keeps it.
  for (auto picture : {&AppResources::MobackSnd, &AppResources::MoLCD, &AppResources::KnobArrayMO,
                       &AppResources::LabelBoxL, &AppResources::LabelBoxR, &AppResources::IledR01,
                       &AppResources::IledR11, &AppResources::IledR21, &AppResources::IledY01,
                       &AppResources::IledY11, &AppResources::IledY21, &AppResources::EnvBk})
    picture();
}

}  // namespace EditorWiring
