/*
 * Starts and stops the port layer that offers virtual ports. Start-up reads the saved settings and
 * installs the backend in MIDI_Module even when no MIDI system is available. It then opens the two
 * virtual ports, lists destinations and sources, finds the saved ports by name, and opens the
 * output before the two inputs. Shut-down closes each role's port, then lets go of a backend the
 * layer created.
 */
#include "midi/midi_osx_module.h"

#include "midi/midi_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"

namespace M = MIDI_Module;

namespace MIDI_OSX_Module {

void Initialize_MIDI_OSX() {
  MidiPorts::readSettings();
  MidiBackend& backend = MidiPorts::ensurePortBackend(false);
  M::setBackend(&backend);
  // The warning adds the backend's reason after a blank line, only when it gave one.
  if (!backend.available()) {
    // Offline: the program works on, every port stays closed.
    const std::string why = backend.unavailableReason();
    callHook(midiHooks().warn, "Couldn't create a MIDI Client..." + (why.empty() ? std::string() : "\n\n" + why));
  }
  // Both virtual ports are opened before listing, and only on an available backend.
  CreateVSource();
  CreateVDest();
  GetDeviceNamesOSX();
  // Only the saved names choose ports: positions change between runs.
  MidiPorts::matchSavedNames();
  if (M::MIDI_OUT_NUMBER > -1) MIDI_OUT_OSX_ACTIVATE();
  if (M::MIDI_IN_NUMBER > -1) MIDI_IN_OSX_ACTIVATE();
  if (M::MIDI_KBD_NUMBER > -1) MIDI_KBD_OSX_ACTIVATE();
}

void KillMIDI_OSX() {
  MIDI_OUT_OSX_DEACTIVATE();
  MIDI_IN_OSX_DEACTIVATE();
  MIDI_KBD_OSX_DEACTIVATE();
  MIDI_VOUT_OSX_DEACTIVATE();
  // The virtual destination has no wrapper of its own and is closed directly.
  MidiPorts::deactivate(MidiRole::VirtualDest);
  // A backend set by a test is not owned and survives this.
  MidiPorts::releasePortBackend();
}

void GetDeviceNamesOSX() {
  MSBSetupDestinations();
  MSBSetupSources();
}

void MSBSetupDestinations() { MidiPorts::listDestinations(); }
void MSBSetupSources() { MidiPorts::listSources(); }

void MIDI_IN_OSX_ACTIVATE() { MidiPorts::activate(MidiRole::InstrumentIn, M::MIDI_IN_NUMBER, M::MIDI_IN_STRING); }
void MIDI_KBD_OSX_ACTIVATE() { MidiPorts::activate(MidiRole::ControllerIn, M::MIDI_KBD_NUMBER, M::MIDI_KBD_STRING); }
void MIDI_OUT_OSX_ACTIVATE() { MidiPorts::activate(MidiRole::Out, M::MIDI_OUT_NUMBER, M::MIDI_OUT_STRING); }

void MIDI_IN_OSX_DEACTIVATE() { MidiPorts::deactivate(MidiRole::InstrumentIn); }
void MIDI_KBD_OSX_DEACTIVATE() { MidiPorts::deactivate(MidiRole::ControllerIn); }
void MIDI_OUT_OSX_DEACTIVATE() { MidiPorts::deactivate(MidiRole::Out); }
void MIDI_VOUT_OSX_DEACTIVATE() { MidiPorts::deactivate(MidiRole::VirtualSource); }

void CreateVSource() {
  if (MidiBackend* b = MidiPorts::portBackend(); b && b->available()) b->openVirtual(MidiRole::VirtualSource, MidiPorts::VirtualSourceName);
}

void CreateVDest() {
  if (MidiBackend* b = MidiPorts::portBackend(); b && b->available()) b->openVirtual(MidiRole::VirtualDest, MidiPorts::VirtualDestName);
}

}  // namespace MIDI_OSX_Module
