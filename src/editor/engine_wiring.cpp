/*
 * Binds the parameter engine and the panel controls to the MIDI and ModuleNew functions through
 * two small adapter objects, and places the note picker pop-up. install() gives the engine the
 * editor's panel views, the MIDI output and the value menus, sends control changes to ModuleNew,
 * and sets the note-picker and received-parameter hooks. The shell installs the note picker window
 * and a program-state reset clears it. Picks go through showNotePicker, which opens the window
 * below the main panel's note box, or at the mouse while there is no panel.
 */
#include "editor/engine_wiring.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "base/value_menus/value_pickers.h"
#include "controls/control_links.h"
#include "core/engine/engine_rules.h"
#include "core/engine/param_engine.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "editor/panel/edit_a_con.h"
#include "editor/panel/panel_views.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"

namespace EngineWiring {
namespace {

class MidiOutput : public Engine::ParamOutput {
 public:
  void Send_NRPN(int number, int value) override { MIDI_Module::Send_NRPN(number, value); }
};

class ControlSink : public ParamChangeSink {
 public:
  void SendParamChange(int source, int dataIndex, int Param, int nrpn, int value, bool flag) override {
    ModuleNew::SendParamChange(source, dataIndex, Param, nrpn, value, flag);
  }
};

NotePickerWindow& notePickerWindow() {
  static NotePickerWindow window;
  return window;
}

// Registered with ProgramState, so a state reset empties the installed window; picks then open
// nothing until the shell installs a window again.
ProgramState::Registration reg{[] { notePickerWindow() = nullptr; }};

void showNotePicker(int dataIndex) {
  // With no window installed the pick is ignored.
  if (!notePickerWindow()) return;
  notePickerWindow()(dataIndex, notePickerPosition().value_or(QCursor::pos()));
}

}  // namespace

void setNotePickerWindow(NotePickerWindow window) { notePickerWindow() = std::move(window); }

std::optional<QPoint> notePickerPosition() {
  const EditACon* panel = EditorPanels::mainPanel();
  if (!panel) return std::nullopt;
  // The note value box has a different control index on the two models' panels: 96 on the keyboard
  // and 92 otherwise.
  const size_t noteBox = ModuleNew::isKeyboard() ? 96 : 92;
  const QelVirCont& box = panel->ParV[noteBox];
  return notePickerTopLeft(*panel, QRect(box.Left, box.Top, box.Width, box.Height), panel->ScaleWN);
}

Engine::ParamOutput& midiOutput() {
  static MidiOutput output;
  return output;
}

void install() {
  // Function-local statics give the engine and the controls objects that live for the whole run.
  static ControlSink sink;
  Engine::setDefaultHooks(&EditorPanels::engineViews(), &midiOutput(), &MenuPickers::instance());
  ControlLinks::setParamChangeSink(&sink);
  MenuPickers::instance().setNotePicker(showNotePicker);
  midiHooks().receiveParam = [](int dataIndex, int value) { ModuleNew::GetParamChange(dataIndex, value); };
}

QPoint notePickerTopLeft(const QWidget& host, const QRect& boxInHost, double scale) {
  const QPoint topLeft = host.mapToGlobal(boxInHost.topLeft());
  const EngineRules::ScreenPoint at = EngineRules::notePickerPlacement(
      {topLeft.x(), topLeft.y(), boxInHost.width(), boxInHost.height()}, scale);
  QPoint result(at.x, at.y);
  // Keep the strip on the box's screen, still below the box where there is room.
  if (const QScreen* screen = QGuiApplication::screenAt(topLeft)) {
    const QRect area = screen->availableGeometry();
    // Clamps the left edge so the full strip width fits inside the screen's available area. The
    // outer max keeps the range valid on a screen narrower than the strip, which is then pinned to
    // the left edge. On a screen whose area runs from 0 to 1919, the left edge is at most 1920
    // minus the strip width.
    result.setX(std::clamp(result.x(), area.left(), std::max(area.left(), area.right() + 1 - EngineRules::NotePickerWidth)));
  }
  return result;
}

}  // namespace EngineWiring
