#pragma once

#include <optional>
#include <string>

#include "midi/midi_backend.h"

// Which MIDI system the port layer talks to. ALSA's sequencer is the
// default; JACK is chosen with "--midi-api jack" on the command line or with
// CORVANTA_MIDI_API=jack in the environment (the command line wins).
enum class MidiApiChoice { Alsa, Jack };

// The system the command line named, if any; kept for the run.
void setCommandLineMidiApi(std::optional<MidiApiChoice> named);
// The choice for this run: the command line, then the environment; with
// neither, ALSA, or JACK when a JACK server runs and this computer has no
// ALSA sequencer.
MidiApiChoice midiApiForThisRun();

// True when the MIDI system can be reached at all: for ALSA the sequencer
// device exists and opens, for JACK a server is running. Nothing is started.
bool midiSystemPresent(MidiApiChoice api);

// What to tell the user when this run's MIDI system cannot be reached: why
// (`detail`, from the MIDI system itself, when there is one) and what to do.
std::string midiSystemMissing(MidiApiChoice api, const std::string& detail);

// Splits a port's name as the MIDI system gives it into the client and port
// names: ALSA (through RtMidi) gives "client:port 20:0", JACK "client:port".
MidiPortInfo portInfoFromSystemName(const std::string& name, MidiApiChoice api);
