#pragma once

#include "doruz_emulator.h"
#include "midi/loopback_backend.h"

// Puts the emulated instrument at the far end of a loopback backend: what the
// program sends to its output reaches the emulator, and what the emulator
// sends arrives on the program's instrument input, at once and on the
// calling thread.
inline void connectEmulator(DoruzEmulator& emulator, LoopbackBackend& backend) {
  backend.onSend = [&emulator](MidiRole role, std::span<const uint8_t> bytes) {
    if (role == MidiRole::Out) emulator.receive(bytes);
  };
  emulator.setSender([&backend](const DoruzEmulator::Bytes& message) { backend.inject(MidiRole::InstrumentIn, message); });
}
