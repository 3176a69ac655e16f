#pragma once

#include <array>
#include <memory>
#include <string>

class MidiBackend;
enum class MidiRole;

// The port lists and the port choice of the MIDI path, filled by the port
// layer in use (MIDI_OSX_Module, or MIDI_PC_Module when Declarations::MACX is
// false), shown and changed by the MIDI setup window, and kept by name in the
// MIDI settings file.
namespace MIDI_Module {

inline constexpr int PortSlots = 65;  // slot 0 unused: 64 ports of each direction
inline constexpr int MaxPorts = PortSlots - 1;

// Display names of source / destination k at index k + 1.
inline std::array<std::string, PortSlots> MIDIPORT_IN_NAME{};
inline std::array<std::string, PortSlots> MIDIPORT_OUT_NAME{};
inline int MIDIPORT_IN_COUNT = 0;
inline int MIDIPORT_OUT_COUNT = 0;

// Chosen positions in the lists; -1 for none.
inline int MIDI_IN_NUMBER = 0;
inline int MIDI_OUT_NUMBER = 0;
inline int MIDI_KBD_NUMBER = 0;
// Display names of the chosen ports; a port is found again at start-up by these.
inline std::string MIDI_IN_STRING;
inline std::string MIDI_OUT_STRING;
inline std::string MIDI_KBD_STRING;

}  // namespace MIDI_Module

// What both port layers share: the backend they open ports on, the listing
// into the name slots and the choice of the saved ports by name.
namespace MidiPorts {

inline constexpr const char* ClientName = "Corvanta";
inline constexpr const char* VirtualSourceName = "Doruz V-Output Port";
inline constexpr const char* VirtualDestName = "Doruz V-Input Port";

// Start-up and shut-down: the port layer that Declarations::MACX selects.
// Stopping keeps the MIDI settings, then closes the ports; closing alone is
// for a caller that kept them already.
void startPortLayer();
void stopPortLayer();
void closePortLayer();

// Tests (and benchmarks) put in their own backend before the port layer
// starts; it is not owned. nullptr lets the port layer create its own.
void setPortBackend(MidiBackend* backend);
// The backend in use, nullptr before the port layer started.
MidiBackend* portBackend();
// The installed backend, or a new backend for this run's MIDI system (JACK,
// or ALSA's sequencer through RtMidi; polled delivery for the layer without
// callbacks) kept until the next reset.
MidiBackend& ensurePortBackend(bool polled);
// Lets go of a backend the port layer created, after detaching it from the
// send and receive side.
void releasePortBackend();

// The MIDI settings file into and out of the port choice and options. A
// failed write leaves the old file and is reported through the warn hook. A
// file that is there but cannot be read is reported the same way and moved
// aside as a rescued copy; when it cannot be moved, writing leaves it alone.
bool readSettings();
bool writeSettings();

// One listing of the sources or destinations into the name slots and counts.
// Slots above the new count keep their old texts; more than 64 ports: the
// first 64 are listed.
void listSources();
void listDestinations();

// Sets the three numbers to -1, then to the last list position whose display
// name equals the saved name. An empty name matches nothing.
void matchSavedNames();

// Opens the role's port at the given list position in place of the role's
// earlier one and, when it opened, records the port's display name in
// `name`. A negative or stale position closes the role. A port that will not
// open (gone since the list was made) leaves the earlier one open: the user
// is told, the lists are made again and `number` goes back to the position
// of the port still in use (-1 for none). Returns whether it opened.
bool activate(MidiRole role, int& number, std::string& name);
void deactivate(MidiRole role);

}  // namespace MidiPorts
