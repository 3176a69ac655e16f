#pragma once

#include <cstdint>
#include <span>

// The dispatcher of what the instrument sends. It does only quick work on
// receipt: it collects NRPNs into the received-parameter queue, records bank
// selects and program changes, shows notes and hands complete
// system-exclusive messages on. The parameter timer applies the queued work
// later, from the event loop, in arrival order.
namespace MIDI_Module {

// One packet from the instrument's input: cut into complete messages (also
// across packets) and each one dispatched.
void SysexFilter(std::span<const uint8_t> block);
// One complete message from the instrument.
void dispatchMessage(std::span<const uint8_t> message);
// The parameter timer's action: applies every queued change and program
// selection, oldest first, with the screen-update flag held.
void PArMIDITimer_Action();
// Applies one received NRPN when it maps to something of the active model;
// anything else is ignored.
void FirePar(int number, int value);

// The queue entry that stands for "load the bank slot into the edit buffer";
// its value is bank * 128 + program.
inline constexpr int LoadSlotEntry = -1;

}  // namespace MIDI_Module
