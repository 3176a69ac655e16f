/*
 * Converts between on-screen key numbers and notes with a transposition, and builds the keyboard's
 * status and slider label texts. noteOfKey and keyOfNote are inverses within 0..127, so a note
 * played elsewhere lands back on the key that would play it.
 */
#include "core/playing/piano_keys.h"

#include "core/captions/caption_module.h"

namespace PianoKeys {

std::optional<int> noteOfKey(int key, int transposition) {
  const int note = key + transposition;
  // Key 0 at transposition 36 plays 36; key 100 gives 136, which is out of range.
  if (key < 0 || note < 0 || note > 127) return std::nullopt;
  return note;
}

std::optional<int> keyOfNote(int note, int transposition) {
  const int key = note - transposition;
  // Note 20 at transposition 36 falls on key -16, so it is not drawn.
  if (key < 0 || key > 127) return std::nullopt;
  return key;
}

std::string playStatus(int channel, int note, int velocity) {
  // The channel is shown one-based: channel 0 reads "Chn: 1".
  return "Play Chn: " + std::to_string(channel + 1) + " Key: " + CaptionModule::KeyListCol(note) +
         " Vel: " + std::to_string(velocity);
}

SliderRange sliderRange(SliderTarget target) {
  switch (target) {
    case SliderTarget::Channel: return {0, 15};
    case SliderTarget::Velocity: return {1, 127};
    case SliderTarget::Octave: return {0, 6};
    case SliderTarget::None: break;
  }
  // SliderTarget::None gives an empty 0..0 range.
  return {0, 0};
}

std::string labelText(SliderTarget target, int value) {
  switch (target) {
    case SliderTarget::Channel: return "Chn. " + std::to_string(value + 1);
    case SliderTarget::Velocity: return "Vel." + std::to_string(value);
    case SliderTarget::Octave: return " Oct + " + std::to_string(value);
    case SliderTarget::None: break;
  }
  return {};
}

}  // namespace PianoKeys
