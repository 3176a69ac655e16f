#pragma once

#include <array>
#include <cstdint>

// The three-byte channel messages the pianos play. The channel is taken as
// its low four bits and every data byte as its low seven, so no argument can
// make a byte the instrument would read as a status.
namespace NoteMessages {

using Message = std::array<uint8_t, 3>;

inline constexpr int AllNotesOffController = 123;
inline constexpr int ModulationController = 1;

Message noteOn(int channel, int note, int velocity);
Message noteOff(int channel, int note, int velocity);
Message allNotesOff(int channel);
Message modulation(int channel, int value);
// The wheel's value is the high seven bits of the bend; the low part is 0,
// so 64 is the centre 8192.
Message pitchBend(int channel, int value);

}  // namespace NoteMessages
