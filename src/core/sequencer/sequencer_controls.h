#pragma once

#include <array>

// The sequencer panel's eight controls (ParV 0..7): the four track
// destinations, tempo, clock divide, trigger mode and the sequencer switch.
// The layout is the same on both models; the data indexes, the destination
// lists and their ends differ. Arguments are those of
// QelVirCont::InitializeMe (the control is placed 16 pixels above top).
// The tempo knob is 80 high, not a knob's usual 64: its value ("250 bpm") is
// too wide for the opening at the knob's foot and takes a line under it.
namespace SequencerControls {

struct ControlRow {
  const char* caption;
  int left, top, width, height;
  int min, max;
  int kind;         // ControlKind: 0 value box, 1 LED switch with label, 3 knob
  int displayKind;  // DisplayKind of the caption
  int labWidth;
  int nrpn;
  int dataIndex;
};

inline constexpr int ControlCount = 8;
using Table = std::array<ControlRow, ControlCount>;

// clang-format off
inline constexpr Table DesktopRows{{
    // caption              left  top  width height min max kind disp lab nrpn data
    {"Destination",          16,  56,  115,  32,   0,  46,  0,  40,  110, 77, 101},
    {"Destination",          16,  224, 115,  32,   0,  47,  0,  441, 110, 78, 102},
    {"Destination",          16,  390, 115,  32,   0,  46,  0,  40,  110, 79, 103},
    {"Destination",          16,  550, 115,  32,   0,  47,  0,  442, 110, 80, 104},
    {"Tempo",                734, 33,  65,   80,   30, 250, 3,  91,  0,   91, 95},
    {"Clock Divide",         614, 132, 110,  32,   0,  12,  0,  92,  100, 92, 96},
    {"Sequencer Trigger",    614, 92,  110,  32,   0,  5,   0,  94,  110, 94, 99},
    {"Sequencer",            614, 70,  110,  16,   0,  1,   1,  102, 110, 101, 100},
}};
inline constexpr Table KeyboardRows{{
    {"Destination",          16,  56,  115,  32,   0,  47,  0,  400, 110, 77, 107},
    {"Destination",          16,  224, 115,  32,   0,  48,  0,  401, 110, 78, 108},
    {"Destination",          16,  390, 115,  32,   0,  47,  0,  400, 110, 79, 109},
    {"Destination",          16,  550, 115,  32,   0,  48,  0,  403, 110, 80, 110},
    {"Tempo",                734, 33,  65,   80,   30, 250, 3,  91,  0,   91, 101},
    {"Clock Divide",         614, 132, 110,  32,   0,  12,  0,  92,  100, 92, 102},
    {"Sequencer Trigger",    614, 92,  110,  32,   0,  5,   0,  94,  110, 94, 105},
    {"Sequencer",            614, 70,  110,  16,   0,  1,   1,  102, 110, 101, 106},
}};
// clang-format on

// The rows of a model (37 Desktop, 39 Keyboard); nullptr for any other.
const Table* rowsFor(int model);

// Geometry of the panel at scale 1.
inline constexpr int DesignWidth = 1150;
inline constexpr int DesignHeight = 670;
inline constexpr int TrackLeft = 137;
inline constexpr int TrackWidth = 458;
inline constexpr int TrackHeight = 164;
inline constexpr int TrackPitch = 165;
inline constexpr int FirstTrackTop = 2;
inline constexpr int trackTop(int track) { return FirstTrackTop + TrackPitch * track; }
// The track buttons, 60 x 15 at x 38, below the track's top.
inline constexpr int ButtonLeft = 38;
inline constexpr int ButtonWidth = 60;
inline constexpr int ButtonHeight = 15;
inline constexpr int FunctionsOffset = 80;
inline constexpr int ResetOffset = 100;
inline constexpr int EditOffset = 120;
// The track titles "SEQUENCER  n", baselines 16 below the track's top.
inline constexpr int TitleLeft = 21;
inline constexpr int titleBaseline(int track) { return trackTop(track) + 16; }

// The track row under a point in design coordinates (1..4), or -1: what a
// contextual click opens in the detached window.
int flashTrackAt(int xd, int yd);

// The part of the panel the detached window shows for track 1..4.
struct FlashView {
  const char* title;
  int left, top;  // where the panel lies in the window
  int width, height;
};
const FlashView* flashView(int track);

}  // namespace SequencerControls
