#pragma once

// The MIDI port layer with virtual ports: lists the computer's MIDI sources
// and destinations, opens the instrument input, the controller input and the
// output chosen in the MIDI setup window or saved by name, and offers the
// virtual source "Doruz V-Output Port" and the virtual destination "Doruz
// V-Input Port" to other programs. It runs on ALSA's sequencer (through
// RtMidi) or on JACK, and delivers input as it arrives, posted to the event
// loop. Used when Declarations::MACX is true.
//
// Sending goes through MIDI_Module's send functions and their output queue;
// received packets go to the port readers that MIDI_Module::setBackend routes
// them to. With no MIDI system the layer starts all the same, ports closed.
namespace MIDI_OSX_Module {

// Reads the MIDI settings, opens the virtual ports, lists the ports and opens
// the saved ones (found by name, not by position).
void Initialize_MIDI_OSX();
// Closes every port and lets go of the MIDI system. The MIDI settings are
// kept before (MidiPorts::writeSettings), while nothing can fail yet.
void KillMIDI_OSX();

// Lists the destinations, then the sources, into MIDI_Module's name slots;
// the choice and the open ports stay as they are.
void GetDeviceNamesOSX();
void MSBSetupDestinations();
void MSBSetupSources();

// Open the port at MIDI_IN_NUMBER / MIDI_KBD_NUMBER / MIDI_OUT_NUMBER for its
// role (closing the role's earlier port) and record its name; a negative
// number only closes.
void MIDI_IN_OSX_ACTIVATE();
void MIDI_KBD_OSX_ACTIVATE();
void MIDI_OUT_OSX_ACTIVATE();
void MIDI_IN_OSX_DEACTIVATE();
void MIDI_KBD_OSX_DEACTIVATE();
void MIDI_OUT_OSX_DEACTIVATE();
void MIDI_VOUT_OSX_DEACTIVATE();

void CreateVSource();
void CreateVDest();

}  // namespace MIDI_OSX_Module
