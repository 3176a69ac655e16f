#pragma once

#include <cstdint>
#include <span>

#include "core/globals/global_store.h"

// The global settings on the move: between the store
// (PGlobals_Module::MAIN_PAR), the instrument and the open "Global Settings"
// window. Where the models differ there is a Desktop (DK) and a Keyboard
// (KB) variant. Everything runs on the event loop and without nested event
// loops, so the screen-update flag a caller holds is held throughout.
namespace PGlobals_Module {

// A received global-parameter dump, F0 through F7 (the caller holds the
// screen-update flag): the 17 values are stored and shown in the active
// model's window when it is open. A message that is not a whole, well-formed
// dump changes nothing and says so in the editor's status line.
void Main_Dump(std::span<const uint8_t> message);

// A change of a global parameter. It is always stored; with the flag clear
// it is sent as its NRPN, and a new MIDI channel then becomes the program's
// send channel as soon as the instrument has been told. The Keyboard variant
// shows the value in its open window while the flag is held (a received
// change).
void MAIN_ParameterDK(int index, int value);
void MAIN_ParameterKB(int index, int value);

// A received global NRPN (the caller holds the flag): stored and shown in the
// open window; a number the model does not take is ignored.
void MAIN_ParameterMapDK(int number, int value);
void MAIN_ParameterMapKB(int number, int value);

// The Keyboard's MIDI channel change (0 "All Channels", n channel n): the
// NRPN on the channel the instrument listened to, then its data pair on every
// channel. The program then sends on the new channel and the store holds it.
void SetMidiChan(int channel);

// Show the whole store in the model's window; act only while the flag is
// held and a global-settings window is open. Showing the MIDI channel also
// makes it the program's send channel.
void Display_MainDK();
void Display_MainKB();

}  // namespace PGlobals_Module
