/*
 * Checks the pure geometry helpers that the controls use, each against a table of inputs and
 * expected outputs. No widget is built: every helper is called directly with numbers, so a failure
 * points at the arithmetic alone. The expected values here are the same numbers that the widget
 * tests in the other files see through painting and input.
 */
#include <gtest/gtest.h>

#include "controls/control_geometry.h"

namespace {

TEST(KnobGeometry, FrameFromValue) {
  struct Case { int value, min, max, frame; };
  // Frames run from 0 to 55 for any range. Both ends of 0..127, 30..250, 0..5 and 0..120 land on 0
  // and 55, and a 0..5 knob moves 11 frames per unit.
  const Case cases[] = {
      {0, 0, 127, 0},   {63, 0, 127, 27},   {126, 0, 127, 55}, {127, 0, 127, 55},
      {30, 30, 250, 0}, {140, 30, 250, 27}, {250, 30, 250, 55},
      {1, 0, 5, 11},    {2, 0, 5, 22},      {4, 0, 5, 44},     {5, 0, 5, 55},
      {0, 0, 120, 0},   {120, 0, 120, 55},
      {-50, 0, 127, 0},  // below the range: the first frame, not a negative one
      {7, 7, 7, 0},      // no range at all: no division by zero
  };
  for (const auto& c : cases)
    EXPECT_EQ(knobFrameFromValue(c.value, c.min, c.max), c.frame) << c.value << " in " << c.min << ".." << c.max;
}

TEST(KnobGeometry, CircularTurnFollowsTheAngleAroundTheCentre) {
  const int c = 32;
  struct Case { int x, y, min, max, offset; };
  // Offsets count from Min. Straight up is about half of any range (63 of 127, 110 of 220), left
  // and right sit at 24 and 102, and the bottom sector snaps to Min or Max depending on which side
  // of the centre column the point lies.
  const Case cases[] = {
      {c, 0, 0, 127, 63},        // straight up
      {0, c, 0, 127, 24},        // straight left
      {64, c, 0, 127, 102},      // straight right
      {c, 64, 0, 127, 0},        // straight down
      {c - 5, 64, 0, 127, 0},    // bottom sector, left half: Min
      {c + 5, 64, 0, 127, 127},  // bottom sector, right half: Max
      {c, 0, 30, 250, 110},      // offset from Min on a 30..250 knob
  };
  for (const auto& k : cases)
    EXPECT_EQ(knobTurnOffset(k.x, k.y, c, k.min, k.max), k.offset) << k.x << "," << k.y;
  EXPECT_FALSE(knobTurnOffset(c, c, c, 0, 127).has_value()) << "the centre gives no angle";
}

TEST(KnobGeometry, LinearDrags) {
  struct Case { int mode, start, dx, dy, max; std::optional<int> value; };
  // Only modes 1 and 2 are linear here; modes 0 and 5 return nullopt. Mode 1 reads only the
  // vertical distance, while mode 2 adds the rightward and upward distances.
  const Case cases[] = {
      {1, 50, 0, -10, 127, 60},   // 10 pixels up
      {1, 50, 30, -10, 127, 60},  // mode 1 ignores x
      {1, 50, 0, 7, 127, 43},
      {1, 3, 0, -14, 5, 3},       // a 0..5 knob needs 15 pixels per step
      {1, 3, 0, -15, 5, 4},
      {2, 50, 10, -10, 127, 70},  // right and up both raise
      {2, 50, -4, 0, 127, 46},
      {0, 50, 0, -10, 127, std::nullopt},
      {5, 50, 0, -10, 127, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(linearKnobValue(c.mode, c.start, c.dx, c.dy, c.max), c.value) << "mode " << c.mode << " dy " << c.dy;
}

TEST(ScaledGeometry, RectAndEstimatedCentring) {
  // Scaling truncates, so 65 and 64 at 0.5 both give 32, not 33.
  EXPECT_EQ(scaledRect(20, 26, 65, 64, 0.5f), QRect(10, 13, 32, 32));
  EXPECT_EQ(scaledRect(522, 9, 100, 15, 2.0f), QRect(1044, 18, 200, 30));
  EXPECT_EQ(scaledRect(20, 26, 65, 64, 1.0f), QRect(20, 26, 65, 64));
  struct Case { double width, perByte; int n, x; };
  // Each expected x equals trunc((width - perByte * n) / 2). For example, 65 - 10.8 = 54.2, halved
  // to 27.1, gives 27, and 50 - 54 = -4 gives -2, so a text wider than its box starts left of it.
  const Case cases[] = {{65, 5.4, 2, 27}, {40, 5.4, 3, 11}, {50, 5.4, 10, -2}, {60, 6.0, 2, 24}};
  for (const auto& c : cases) EXPECT_EQ(centredTextX(c.width, c.perByte, c.n), c.x) << c.width << "/" << c.n;
}

// Builds the time array that envelopePoints reads: attack at index 1, decay at 2 and release at 4.
// Index 3 is fixed at 80, which gives the constant 32-pixel step between points 2 and 3 below.
std::array<int, 13> times(int attack, int decay, int release) {
  std::array<int, 13> v{};
  v[1] = attack;
  v[2] = decay;
  v[3] = 80;
  v[4] = release;
  return v;
}
// Holds the level array: the 127 peak for the attack at index 1, and the sustain level at indices
// 2 and 3.
std::array<int, 13> levels(int sustain) {
  std::array<int, 13> v{};
  v[1] = 127;
  v[2] = sustain;
  v[3] = sustain;
  return v;
}

TEST(EnvelopeGeometry, BreakPointsOfThePanelGraph) {
  const float scale = 52.0f / 127.0f;
  struct Case { int all; std::array<int, 5> x, y; };
  // Each x step is a time times 52/127, truncated: 64 gives 26, 80 gives 32 and 127 gives 52. Y
  // runs from 55 at level 0 up to 2 at level 127, with 64 landing on 28.
  const Case cases[] = {
      {0, {0, 0, 0, 32, 32}, {55, 2, 55, 55, 55}},
      {64, {0, 26, 52, 84, 110}, {55, 2, 28, 28, 55}},
      {127, {0, 52, 104, 136, 188}, {55, 2, 2, 2, 55}},
  };
  for (const auto& c : cases) {
    const EnvelopePoints p = envelopePoints(times(c.all, c.all, c.all), levels(c.all), scale, 58);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(p.XX[i], c.x[i]) << "all " << c.all << " point " << i;
      EXPECT_EQ(p.YY[i], c.y[i]) << "all " << c.all << " point " << i;
    }
  }
}

TEST(EnvelopeGeometry, HandleHitBoxIsStrictlyWithinSixPixels) {
  // The box array is indexed by point, and only points 1, 2 and 4 carry a handle.
  std::array<bool, 11> box{};
  box[1] = box[2] = box[4] = true;
  const EnvelopePoints p = envelopePoints(times(64, 64, 64), levels(64), 52.0f / 127.0f, 58);
  // decay point at (52, 28) in the area, (62, 38) in the control
  struct Case { int x, y; std::optional<int> hit; };
  // The test is strict on each axis. Five pixels from the point (57 and 67 across, 43 down) is a
  // hit, and six pixels is a miss.
  const Case cases[] = {
      {62, 38, 2}, {67, 38, 2}, {68, 38, std::nullopt}, {57, 38, 2}, {56, 38, std::nullopt},
      {62, 43, 2}, {62, 44, std::nullopt},
      {10, 65, std::nullopt},  // point 0 has no handle
      {94, 38, std::nullopt},  // point 3 has no handle
      {120, 65, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(envelopeHandleAt(p, box, c.x, c.y, 10, 10), c.hit) << c.x << "," << c.y;
  // attack 0, decay 0, sustain 127: points 1 and 2 coincide and the attack wins
  const EnvelopePoints q = envelopePoints(times(0, 0, 0), levels(127), 52.0f / 127.0f, 58);
  // Ties go to the lowest index. With no attack or decay time, points 1 and 2 both sit at area (0,
  // 2), which is control (10, 12) after the offset of 10.
  EXPECT_EQ(envelopeHandleAt(q, box, 10, 12, 10, 10), 1);
}

TEST(PianoGeometry, KeyFromPoint) {
  struct Case { int x, y, key; };
  // At x 17, y 62 and above falls on key 1, a black key, while y 63 falls on the white key 0. Near
  // the top, x 9 and x 10 split keys 0 and 1. A negative x gives -1 rather than an index.
  const Case cases[] = {
      {5, 0, 0},    {5, 100, 0},  {17, 63, 0},  {17, 62, 1},  {18, 70, 2},   {22, 5, 2},
      {10, 5, 1},   {9, 5, 0},    {31, 5, 2},   {32, 5, 3},   {42, 5, 3},    {43, 5, 4},
      {125, 5, 11}, {126, 5, 12}, {743, 80, 71}, {743, 30, 70}, {-1, 5, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(pianoKeyAt(c.x, c.y), c.key) << c.x << "," << c.y;
  // Key 71 starts at 738, which is also the left edge of the last picture drawn on a 744-wide
  // piano.
  EXPECT_EQ(pianoKeyLeft(71), 738);
  EXPECT_EQ(pianoKeyLeft(13), 137);
}

TEST(KeyStripGeometry, KeyAndHighlightFromPoint) {
  struct Case { int x, y, key, highlightX, shape; };
  const Case cases[] = {
      {9, 40, 0, 0, 0},     {10, 40, 2, 9, 2},    {9, 10, 1, 6, 1},      {6, 28, 1, 6, 1},
      {6, 29, 0, 0, 0},     {62, 40, 11, 54, 3},  {63, 40, 12, 63, 0},   {669, 40, 127, 666, 2},
      {672, 10, 128, 672, 1}, {676, 40, 129, 675, 2}, {0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto k = keyStripKeyAt(c.x, c.y);
    ASSERT_TRUE(k.has_value()) << c.x;
    EXPECT_EQ(k->key, c.key) << c.x << "," << c.y;
    EXPECT_EQ(k->highlightX, c.highlightX) << c.x << "," << c.y;
    EXPECT_EQ(k->shape, c.shape) << c.x << "," << c.y;
  }
  // Outside 0..676 the strip returns nullopt, while x 676 itself is still key 129.
  EXPECT_FALSE(keyStripKeyAt(-1, 40).has_value());
  EXPECT_FALSE(keyStripKeyAt(677, 40).has_value());
  // This matches the point lookup at x 669, which also gives highlight 666.
  EXPECT_EQ(keyStripKey(127).highlightX, 666);
}

TEST(WheelGeometry, ValueFromPointerHeight) {
  const float range = wheelRange(0, 127, 90, 22);  // 127 units over 68 pixels
  struct Case { int y, value; };
  // A y of 10 or less, negatives included, reads 127, and a y of 79 or more reads 0; in between,
  // the value falls about one unit per 0.54 pixels, so y 44 gives 64.
  const Case cases[] = {{-20, 127}, {0, 127}, {10, 127}, {11, 126}, {44, 64}, {78, 1}, {79, 0}, {500, 0}};
  for (const auto& c : cases) EXPECT_EQ(wheelValueAt(c.y, 0, 127, range), c.value) << "y " << c.y;
  EXPECT_EQ(wheelThumbTop(127, 127, range), 0);
  EXPECT_EQ(wheelThumbTop(0, 127, range), 68);
  EXPECT_EQ(wheelRange(0, 127, 20, 20), 0.0f) << "a slot no taller than its thumb has no travel";
  // With zero travel the thumb top is 0 for any value.
  EXPECT_EQ(wheelThumbTop(0, 127, 0.0f), 0);
}

}  // namespace
