/*
 * Drives a step track through pointer and wheel events and checks the NRPN messages it sends to an
 * engine recorder, the values it keeps and which note pickers it asks to open. The fixture starts
 * the desktop model, then resets the track, sets its sequence index and bounds, and clears the
 * recorder before each scenario, so each expectation sees only the messages that scenario caused.
 * A parameterised suite replays press, drag and release paths in slider and pen modes. Single
 * tests cover the top and bottom strips, track range limits, the wheel, selection and scaling.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "core/sequencer/step_track.h"
#include "core/state/module_new.h"
#include "engine/engine_recorder.h"

namespace {

using Sent = std::vector<std::pair<int, int>>;

// A track as the panel sets it up at scale 1, noting what it asks to draw
// and which note picker it opens.
struct Track : StepTrack {
  // Steps the track asked to redraw, in call order.
  std::vector<int> painted;
  // Parameters passed to openNotePicker, in call order.
  std::vector<int> pickers;
  // Direction preference returned to the track; -1 reverses the meaning of a notch.
  int wheel = 1;
  void PaintME(int step) override { painted.push_back(step); }
  void openNotePicker(int parameter) override { pickers.push_back(parameter); }
  int wheelStep() const override { return wheel; }
};

class StepTrackTest : public testing::Test {
 protected:
  EngineRecorder rec;
  Track track;
  void SetUp() override {
    startModel(ModuleNew::DesktopModel, rec);
    setUpTrack(0);
  }
  // Clearing the recorder last keeps setup messages out of every expectation; the track's top edge
  // moves down 165 pixels per sequence index.
  void setUpTrack(int t) {
    track.InitializeMe();
    track.SeqIndex = t;
    track.setBounds(137, 2 + 165 * t, 458, 164);
    rec.clear();
  }
};

// The middle of step k's band and the height that sets value v (at scale 1).
int xOf(int step) { return 28 * step + 14; }
int yFor(int value) { return 143 - value; }

struct Point {
  int x, y;
};
struct PathCase {
  const char* what;
  int mode;
  Point press;
  std::vector<Point> drags;
  // Parameter and value pairs expected from the recorder, in send order.
  Sent sent;
};
// Names each parameterised case by its description in test output.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.what; }

class DrawModePaths : public StepTrackTest, public testing::WithParamInterface<PathCase> {};

// Release happens at the last drag point, or at the press point when there are no drags. Only the
// last value sent for each parameter is compared with xValue, and subtracting 120 turns a
// parameter into a step, which holds because every path runs on track index 0.
TEST_P(DrawModePaths, MousePathSendsTheseSteps) {
  const PathCase& c = GetParam();
  track.DrawMode = c.mode;
  ASSERT_TRUE(track.MouseDown(c.press.x, c.press.y));
  for (const Point& p : c.drags) track.MouseDrag(p.x, p.y);
  track.MouseUp(c.drags.empty() ? c.press.x : c.drags.back().x, c.drags.empty() ? c.press.y : c.drags.back().y);
  EXPECT_EQ(rec.nrpns, c.sent);
  std::map<int, int> last;
  for (auto [p, v] : c.sent) last[p] = v;
  for (auto [p, v] : last) EXPECT_EQ(track.xValue[static_cast<size_t>(p - 120)], v) << "step " << p - 120;
}

INSTANTIATE_TEST_SUITE_P(
    SlidersAndPen, DrawModePaths,
    testing::Values(
        PathCase{"Sliders: the pressed step follows the height wherever the pointer goes", StepTrack::Sliders,
                 {xOf(3), 80}, {{xOf(4), yFor(100)}, {xOf(10), yFor(100)}, {xOf(10), yFor(0)}},
                 {{123, 100}, {123, 0}}},
        PathCase{"Sliders: a drag above the column gives 125, below it 0", StepTrack::Sliders,
                 {xOf(0), 80}, {{xOf(0), -40}, {xOf(0), 400}}, {{120, 125}, {120, 0}}},
        PathCase{"Pen: each step passed over takes the height at the pointer", StepTrack::Pen,
                 {xOf(3), 80}, {{xOf(3), yFor(100)}, {xOf(4), yFor(90)}, {xOf(5), yFor(80)}, {xOf(6), yFor(70)}},
                 {{123, 100}, {124, 90}, {125, 80}, {126, 70}}},
        PathCase{"Pen: an unchanged value is not sent again", StepTrack::Pen,
                 {xOf(3), 80}, {{xOf(3), yFor(50)}, {xOf(3) + 2, yFor(50)}, {xOf(4), yFor(50)}},
                 {{123, 50}, {124, 50}}},
        PathCase{"Pen: a band border and the space beside the steps change nothing", StepTrack::Pen,
                 {xOf(1), 80}, {{28 * 4, yFor(30)}, {452, yFor(30)}, {-5, yFor(30)}}, {}},
        PathCase{"Press in the bottom strip: drags change nothing", StepTrack::Pen,
                 {xOf(2), 155}, {{xOf(2), yFor(10)}, {xOf(5), yFor(10)}}, {}}));

// Bands are 28 pixels wide, so x 140 is the border between steps 4 and 5, and x 450 lies past the
// 448-pixel end of the sixteenth band. Neither press is accepted, and nothing is sent.
TEST_F(StepTrackTest, APressBesideTheStepsIsDeclined) {
  EXPECT_FALSE(track.MouseDown(28 * 5, 80)) << "exactly on a band border";
  EXPECT_FALSE(track.MouseDown(450, 80)) << "right of the sixteenth step";
  EXPECT_TRUE(rec.nrpns.empty());
}

// Step 4 of track index 0 is parameter 124, and of track index 2 it is 120 + 32 + 4 = 156.
// SetValue with false sends nothing, so the recorder holds only the press results.
TEST_F(StepTrackTest, TopStripCyclesAndSendsEachValue) {
  track.SetValue(4, 64, false);
  for (int i = 0; i < 3; ++i) track.MouseDown(xOf(4), 5);
  EXPECT_EQ(rec.nrpns, (Sent{{124, 126}, {124, 127}, {124, 64}}));
  setUpTrack(2);
  track.SetValue(4, 64, false);
  track.MouseDown(xOf(4), 5);
  track.MouseDown(xOf(4), 5);
  EXPECT_EQ(rec.nrpns, (Sent{{156, 126}, {156, 64}}));
}

// Passing true sends the value after clamping, so the message for parameter 136 already carries
// 126.
TEST_F(StepTrackTest, TracksTwoToFourTurn127Into126) {
  setUpTrack(1);
  track.SetValue(0, 127, true);
  EXPECT_EQ(track.xValue[0], 126);
  EXPECT_EQ(rec.nrpns, (Sent{{136, 126}}));
}

// A delta of -1 lowers 125 to 124 and +1 raises it, stopping at the track limit: 126 on track
// index 1, 127 on track index 0. With wheelStep returning -1 the same +1 lowers 127 to 126. A zero
// delta or a pointer on a band border returns false and leaves the value as it was.
TEST_F(StepTrackTest, WheelStepsWithinTheTrackRange) {
  setUpTrack(1);
  track.SetValue(0, 125, false);
  track.MouseWheel(xOf(0), 80, -1);  // one notch up
  EXPECT_EQ(track.xValue[0], 124);
  track.SetValue(0, 125, false);
  track.MouseWheel(xOf(0), 80, 1);
  track.MouseWheel(xOf(0), 80, 1);
  EXPECT_EQ(track.xValue[0], 126) << "the wheel reaches RST and stops there";
  setUpTrack(0);
  track.SetValue(0, 125, false);
  for (int i = 0; i < 3; ++i) track.MouseWheel(xOf(0), 80, 1);
  EXPECT_EQ(track.xValue[0], 127) << "track 1 goes on to OFF";
  track.wheel = -1;  // reversed preference
  track.MouseWheel(xOf(0), 80, 1);
  EXPECT_EQ(track.xValue[0], 126);
  EXPECT_FALSE(track.MouseWheel(xOf(0), 80, 0));
  EXPECT_FALSE(track.MouseWheel(28, 80, 1)) << "a border hits no step";
  EXPECT_EQ(track.xValue[0], 126);
}

// The picker opens on release, for the step pressed in the bottom strip and with that track's
// parameter: 120 + 16 + 3 = 139, then 136. Wheel turns between press and release, beside the steps
// or on another step, do not change which step is reported.
TEST_F(StepTrackTest, BottomStripOpensTheNotePickerOfThePressedStepOnly) {
  setUpTrack(1);
  track.KeyMode = true;
  ASSERT_TRUE(track.MouseDown(xOf(3), 155));
  track.MouseWheel(450, 80, 1);  // a wheel turn beside the steps in between
  track.MouseUp(xOf(3), 155);
  ASSERT_TRUE(track.MouseDown(xOf(0), 155));
  track.MouseWheel(xOf(9), 80, 1);
  track.MouseUp(xOf(0), 155);
  EXPECT_EQ(track.pickers, (std::vector<int>{139, 136})) << "never the step of another track or another step";
  track.KeyMode = false;
  track.MouseDown(xOf(3), 155);
  track.MouseUp(xOf(3), 155);
  EXPECT_EQ(track.pickers.size(), 2u) << "a track showing numbers opens nothing";
}

TEST_F(StepTrackTest, SelectionMarksTheRangeOnly) {
  track.SelectSliders(4, 7, true);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(track.Selected[static_cast<size_t>(k)], k >= 4 && k <= 7) << k;
  track.SelectSliders(9, 3, true);
  for (bool s : track.Selected) EXPECT_FALSE(s);
}

// At scale 1.5 the bands are 42 pixels wide, so x 43 falls in step 1 while x 42 is the border and
// gives -1.
TEST_F(StepTrackTest, ScaleGivesTrackSizeAndStepBands) {
  track.ScaleMe(1.5f);
  EXPECT_EQ(track.Width, 687);
  EXPECT_EQ(track.Height, 247);
  EXPECT_EQ(track.FindIndex(43), 1);
  EXPECT_EQ(track.FindIndex(42), -1);
}

}  // namespace
