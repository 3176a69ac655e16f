#pragma once

#include <string>

// The instrument's step sequencer as program data: 4 tracks of 16 steps at
// program bytes 120..183, track-major. A step's parameter number is at once
// its program byte, its NRPN number and the engine's data index; the panel
// index (0..63) is that number less 120.
namespace SequencerStep {

inline constexpr int TrackCount = 4;
inline constexpr int StepsPerTrack = 16;
inline constexpr int StepCount = 64;
inline constexpr int FirstParameter = 120;
inline constexpr int LastParameter = 183;

inline constexpr int Reset = 126;  // "RST"
inline constexpr int Rest = 127;   // "OFF", track 1 only
inline constexpr int HighestNote = 125;

// 120 + 16 x track + step.
inline constexpr int parameter(int track, int step) { return FirstParameter + StepsPerTrack * track + step; }
inline constexpr int panelIndex(int track, int step) { return StepsPerTrack * track + step; }
inline constexpr int trackOf(int panelIndex) { return panelIndex / StepsPerTrack; }
inline constexpr int stepOf(int panelIndex) { return panelIndex % StepsPerTrack; }

// Highest value a step of the track holds: 127 on track 1, 126 on tracks 2..4.
inline constexpr int trackLimit(int track) { return track == 0 ? Rest : Reset; }
// Limits a value to 0..the track's limit.
int clampToTrack(int track, int value);

// A step value as a note: two values per semitone, 0 = "C0", 120 = "C5".
// A MIDI note n is the step value 2 x n.
inline constexpr int valueOfNote(int note) { return 2 * note; }

// The caption under a step: "RST", "OFF", the note name or the number.
std::string stepCaption(int value, bool keyMode);
// The caption of a step's top strip ("RST" up to 126, "OFF" for 127) and
// whether it is lit (the step holds 126 or 127).
std::string topStripCaption(int value);
inline constexpr bool topStripLit(int value) { return value >= Reset; }

// The value a slider drag sets at pointer height y (from the track's top) at
// display scale s: 125 - (y / s - 18), truncated, within 0..125.
int dragValue(int y, float scale);

// A top-strip press: the step's new value, and the value kept to return to.
struct TopStripResult {
  int value;
  int kept;
};
TopStripResult topStripPress(int track, int value, int kept);

}  // namespace SequencerStep
