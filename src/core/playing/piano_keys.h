#pragma once

#include <optional>
#include <string>

// The on-screen piano: key k plays note k + transposition, and notes played
// elsewhere are drawn on the key they fall on. Three small labels pick the
// channel, velocity and octave through one shared slider.
namespace PianoKeys {

inline constexpr int StartTransposition = 36;  // key 0 plays C3

// The note key k plays; nothing above 127.
std::optional<int> noteOfKey(int key, int transposition);
// The key a note is drawn on; nothing when it falls outside the 128 keys.
std::optional<int> keyOfNote(int note, int transposition);

// "Play Chn: 1 Key: C3 Vel: 100", the keyboard's status after a key.
std::string playStatus(int channel, int note, int velocity);

// What the shared slider edits (the window's Adj).
enum class SliderTarget { None = 0, Channel = 1, Velocity = 2, Octave = 3 };
struct SliderRange {
  int minimum;
  int maximum;
};
// The velocity starts at 1: a note-on of velocity 0 would be a note-off.
SliderRange sliderRange(SliderTarget target);
// The label's text for the slider's value.
std::string labelText(SliderTarget target, int value);

}  // namespace PianoKeys
