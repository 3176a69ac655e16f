#pragma once

#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>

#include "core/engine/engine_state.h"

class QWidget;

// Connects the parameter engine (core/engine/param_engine.h) to the program:
// the controls report their changes to ModuleNew::SendParamChange, the MIDI
// receive side hands received parameters to ModuleNew::GetParamChange, the
// engine sends through MIDI_Module::Send_NRPN, draws on the editor's panels
// and asks the value menus for pop-ups.
namespace EngineWiring {

// Start-up calls it once; tests call it after each state reset when they
// want the real wiring. The panels, output and pop-ups installed here are
// what a reset of the engine's state puts back.
void install();

// The engine's wire: MIDI_Module::Send_NRPN on the global channel.
Engine::ParamOutput& midiOutput();

// Where the note picker opens: below the note value box as it lies on the
// screen now (its rectangle in `host`, the widget it is drawn into), at the
// editor's display scale, kept on the box's screen.
QPoint notePickerTopLeft(const QWidget& host, const QRect& boxInHost, double scale);

// The note picker window belongs to the shell, which installs how to show it
// for a parameter at a screen point. A pick of the note value box (on either
// program panel) then opens it below the editor panel's note value box.
using NotePickerWindow = std::function<void(int dataIndex, QPoint topLeft)>;
void setNotePickerWindow(NotePickerWindow window);
// Below the editor panel's note value box as it lies on screen now; nothing
// while there is no editor panel.
std::optional<QPoint> notePickerPosition();

}  // namespace EngineWiring
