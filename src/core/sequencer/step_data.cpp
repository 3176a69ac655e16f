/*
 * Implements the step-value rules: captions, the slider-drag mapping and the top-strip cycle.
 */
#include "core/sequencer/step_data.h"

#include <algorithm>

#include "core/captions/caption_module.h"

namespace SequencerStep {

int clampToTrack(int track, int value) { return std::clamp(value, 0, trackLimit(track)); }

std::string stepCaption(int value, bool keyMode) {
  if (value == Reset) return "RST";
  if (value == Rest) return "OFF";
  return keyMode ? CaptionModule::KeyListCap(value) : std::to_string(value);
}

std::string topStripCaption(int value) { return value == Rest ? "OFF" : "RST"; }

int dragValue(int y, float scale) {
  const double s = scale;
  // y is unscaled before mapping: at scale 1, y 18 gives 125 and y 68 gives 75, while y 200 gives
  // -57, clamped to 0.
  const int v = static_cast<int>(125.0 - (y / s - 18.0));
  return std::clamp(v, 0, HighestNote);
}

TopStripResult topStripPress(int track, int value, int kept) {
  // a press cycles value -> RST -> (track 1: OFF) -> the value kept
  if (value == Reset) return {track == 0 ? Rest : kept, kept};
  if (value == Rest) return {kept, kept};
  // A plain value is saved as kept, so track 1 at 60 goes to RST, then OFF, then back to 60.
  return {Reset, value};
}

}  // namespace SequencerStep
