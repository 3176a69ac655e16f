/*
 * Checks the pure step helpers against fixed tables: how a track and step map to an NRPN parameter
 * and a panel index and back, how each track clamps values, how a value is captioned as a number
 * or a note, how pointer height becomes a value at a given scale, and how presses on the top strip
 * cycle a step through reset and rest. Every test feeds literal rows and compares results, with no
 * shared state between tests.
 */
#include <gtest/gtest.h>

#include "core/sequencer/step_data.h"

namespace {

using namespace SequencerStep;

// The rows fit parameter = 120 + 16 * track + step and panel = 16 * track + step. For example,
// track 2 step 5 gives 157 and 37, and panel 37 splits back into track 2 and step 5.
TEST(StepNumbering, ParameterPanelIndexTrackAndStepAgree) {
  struct Row {
    int track, step, parameter, panel;
  };
  for (const Row& r : {Row{0, 0, 120, 0}, Row{0, 15, 135, 15}, Row{1, 0, 136, 16}, Row{2, 5, 157, 37}, Row{3, 15, 183, 63}}) {
    EXPECT_EQ(parameter(r.track, r.step), r.parameter);
    EXPECT_EQ(panelIndex(r.track, r.step), r.panel);
    EXPECT_EQ(trackOf(r.panel), r.track);
    EXPECT_EQ(stepOf(r.panel), r.step);
  }
}

struct LimitCase {
  int track, requested, stored;
};
// Track 0 stores 0..127 while tracks 1 to 3 stop at 126, so 127 requested on track 1 stores 126;
// any request below 0 stores 0.
TEST(StepLimits, EachTrackKeepsItsRange) {
  for (const LimitCase& c : {LimitCase{0, 127, 127}, {0, 200, 127}, {0, -3, 0}, {0, 126, 126}, {1, 127, 126},
                             {2, 127, 126}, {3, 127, 126}, {3, 125, 125}, {1, -1, 0}}) {
    EXPECT_EQ(clampToTrack(c.track, c.requested), c.stored) << "track " << c.track << " value " << c.requested;
  }
  EXPECT_EQ(trackLimit(0), 127);
  for (int t = 1; t < 4; ++t) EXPECT_EQ(trackLimit(t), 126);
}

struct CaptionCase {
  int value;
  bool keyMode;
  const char* text;
};
// In note mode the expected texts read value / 2 as a semitone counted up from C0, with an odd
// value adding "+": 7 is semitone 3 plus a half, "D#+0", and 60 is semitone 30, "F#2". 126 and 127
// show RST and OFF in both modes.
TEST(StepCaptions, NumbersNoteNamesResetAndRest) {
  for (const CaptionCase& c : {CaptionCase{0, false, "0"}, {0, true, "C0"}, {7, false, "7"}, {7, true, "D#+0"},
                               {23, true, "B+0"}, {24, true, "C1"}, {60, false, "60"}, {60, true, "F#2"},
                               {120, true, "C5"}, {125, false, "125"}, {125, true, "D+5"}, {126, false, "RST"},
                               {126, true, "RST"}, {127, false, "OFF"}, {127, true, "OFF"}}) {
    EXPECT_EQ(stepCaption(c.value, c.keyMode), c.text) << c.value << (c.keyMode ? " as note" : " as number");
  }
}

// 0 and 126 both caption RST and 127 captions OFF; the strip lights only once the step holds 126
// or 127, so 125 stays dark.
TEST(StepCaptions, TopStripShowsResetUntilRestAndLightsFrom126) {
  EXPECT_EQ(topStripCaption(0), "RST");
  EXPECT_EQ(topStripCaption(126), "RST");
  EXPECT_EQ(topStripCaption(127), "OFF");
  EXPECT_FALSE(topStripLit(125));
  EXPECT_TRUE(topStripLit(126));
  EXPECT_TRUE(topStripLit(127));
}

struct DragCase {
  int y;
  float scale;
  int value;
};
// The rows fit value = (143 * scale - y) / scale, clamped to 0..125. At scale 1.5, y 60 gives
// (214.5 - 60) / 1.5 = 103; at scale 0.5, y 50 gives 21.5 / 0.5 = 43.
TEST(StepDrag, PointerHeightToValueAtEachScale) {
  for (const DragCase& c : {DragCase{10, 1.0f, 125}, {18, 1.0f, 125}, {19, 1.0f, 124}, {143, 1.0f, 0},
                            {200, 1.0f, 0}, {60, 1.5f, 103}, {215, 1.5f, 0}, {9, 0.5f, 125}, {50, 0.5f, 43}}) {
    EXPECT_EQ(dragValue(c.y, c.scale), c.value) << "y " << c.y << " scale " << c.scale;
  }
}

// Each press is fed the value and kept value returned by the previous one. Track index 0 goes
// value, RST, OFF and back, while other tracks skip OFF. With 0 kept, the cycle falls back to 0
// rather than a stored value, though track index 0 still passes from RST to OFF.
TEST(TopStrip, PressesCycleValueResetRestAndBack) {
  // track 1 holding 64: RST, OFF, 64
  TopStripResult r = topStripPress(0, 64, 0);
  EXPECT_EQ(r.value, 126);
  r = topStripPress(0, r.value, r.kept);
  EXPECT_EQ(r.value, 127);
  r = topStripPress(0, r.value, r.kept);
  EXPECT_EQ(r.value, 64);
  // track 3 holding 64: RST, then 64
  r = topStripPress(2, 64, 0);
  EXPECT_EQ(r.value, 126);
  EXPECT_EQ(topStripPress(2, r.value, r.kept).value, 64);
  // nothing kept yet: a reset step goes back to 0
  EXPECT_EQ(topStripPress(2, 126, 0).value, 0);
  EXPECT_EQ(topStripPress(0, 127, 0).value, 0);
  EXPECT_EQ(topStripPress(0, 126, 0).value, 127);
}

}  // namespace
