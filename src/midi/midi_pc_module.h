#pragma once

// The MIDI port layer without virtual ports: the same lists, choice and
// ports as MIDI_OSX_Module, but input is queued by the backend and delivered when
// the application's 100 ms poll timer (MidiAppTimers::WinMIDITimer) calls
// WinMIDITimer_Action. Used when Declarations::MACX is false.
namespace MIDI_PC_Module {

// Reads the MIDI settings, starts the poll timer, lists the ports and opens
// the saved ones.
void Initialize_MIDI_PC();
// Stops the poll timer and closes every port (the MIDI settings are kept
// before, by MidiPorts::writeSettings).
void KillMIDI_PC();

void GetDeviceNamesPC();

void MIDI_IN_PC_ACTIVATE();
// Does nothing when no controller port is chosen or it is the instrument
// input's port: one source never feeds both roles on this layer.
void MIDI_KBD_PC_ACTIVATE();
void MIDI_OUT_PC_ACTIVATE();
void MIDI_IN_PC_DEACTIVATE();
void MIDI_KBD_PC_DEACTIVATE();
void MIDI_OUT_PC_DEACTIVATE();

// The poll timer's action: delivers the input queued since the last tick.
void WinMIDITimer_Action();

}  // namespace MIDI_PC_Module
