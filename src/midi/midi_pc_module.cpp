/*
 * Starts and stops the port layer without virtual ports. Start-up asks for a polled backend and
 * installs it. It then sets WinMIDITimer_Action as the timer's action, starts the 100 ms timer,
 * lists the ports, matches the saved names and opens the chosen output and inputs. Shut-down
 * closes the three roles, stops the timer and clears its action, then releases the backend.
 */
#include "midi/midi_pc_module.h"

#include "midi/midi_app_timers.h"
#include "midi/midi_backend.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"

namespace M = MIDI_Module;

namespace MIDI_PC_Module {

void Initialize_MIDI_PC() {
  MidiPorts::readSettings();
  MidiBackend& backend = MidiPorts::ensurePortBackend(true);
  M::setBackend(&backend);
  MidiAppTimers& timers = MidiAppTimers::instance();
  timers.setPollAction(&WinMIDITimer_Action);
  // The timer drives input delivery, because this backend queues received data until polled.
  timers.WinMIDITimer().start(100);
  GetDeviceNamesPC();
  MidiPorts::matchSavedNames();
  if (M::MIDI_OUT_NUMBER > -1) MIDI_OUT_PC_ACTIVATE();
  if (M::MIDI_IN_NUMBER > -1) MIDI_IN_PC_ACTIVATE();
  if (M::MIDI_KBD_NUMBER > -1) MIDI_KBD_PC_ACTIVATE();
}

void KillMIDI_PC() {
  MIDI_IN_PC_DEACTIVATE();
  MIDI_OUT_PC_DEACTIVATE();
  MIDI_KBD_PC_DEACTIVATE();
  MidiAppTimers& timers = MidiAppTimers::instance();
  timers.WinMIDITimer().stop();
  timers.setPollAction({});
  MidiPorts::releasePortBackend();
}

void GetDeviceNamesPC() {
  MidiPorts::listSources();
  MidiPorts::listDestinations();
}

void MIDI_IN_PC_ACTIVATE() { MidiPorts::activate(MidiRole::InstrumentIn, M::MIDI_IN_NUMBER, M::MIDI_IN_STRING); }

void MIDI_KBD_PC_ACTIVATE() {
  if (M::MIDI_KBD_NUMBER < 0 || M::MIDI_KBD_NUMBER == M::MIDI_IN_NUMBER) return;
  MidiPorts::activate(MidiRole::ControllerIn, M::MIDI_KBD_NUMBER, M::MIDI_KBD_STRING);
}

void MIDI_OUT_PC_ACTIVATE() { MidiPorts::activate(MidiRole::Out, M::MIDI_OUT_NUMBER, M::MIDI_OUT_STRING); }

void MIDI_IN_PC_DEACTIVATE() { MidiPorts::deactivate(MidiRole::InstrumentIn); }
void MIDI_KBD_PC_DEACTIVATE() { MidiPorts::deactivate(MidiRole::ControllerIn); }
void MIDI_OUT_PC_DEACTIVATE() { MidiPorts::deactivate(MidiRole::Out); }

void WinMIDITimer_Action() {
  // portBackend is null before start-up and after release, so a tick then does nothing.
  if (MidiBackend* b = MidiPorts::portBackend()) b->poll();
}

}  // namespace MIDI_PC_Module
