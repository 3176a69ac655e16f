#pragma once

#include <optional>
#include <string>

// The computer keyboard as a small music keyboard: twelve letter keys play
// one octave, four move the octave and the velocity, the space bar silences
// every channel. A key is its typed character's code; case matters, so Z
// (with Shift or Caps Lock) is not a note key.
namespace ComputerKeys {

inline constexpr int StartOctave = 36;     // z plays C3 in every run
inline constexpr int HighestOctave = 120;
inline constexpr int LowestVelocity = 1;  // a note-on of velocity 0 would be a note-off
// The poll of held keys covers b..z, which holds every note key.
inline constexpr int FirstPolledCode = 'b';
inline constexpr int LastPolledCode = 'z';

// The key's semitone above the octave; nothing for any other key.
std::optional<int> semitoneOf(int code);
// The note the key plays at this octave; nothing for a key without a
// semitone or a note above 127.
std::optional<int> noteOf(int code, int octave);

enum class Command { None, Silence, OctaveDown, OctaveUp, VelocityDown, VelocityUp };
Command commandOf(int code);

struct Settings {
  int octave = StartOctave;
  int velocity = 100;
  bool operator==(const Settings&) const = default;
};
// The octave and velocity after a command key: octave steps of 12 within
// 0..120, velocity steps of 5, never below 1 and at most 126.
Settings apply(Command command, Settings settings);
// What the note status strip says after an octave or velocity key; empty for
// the other commands.
std::string statusText(Command command, Settings after);

}  // namespace ComputerKeys
