/*
 * Checks the step-entry rules: how a received note or a piano key plus an octave offset becomes a
 * step value, when a transposition of all sixteen steps is allowed, how key-offset rows map to
 * offsets, and the caption and left edge of each step button.
 */
#include <gtest/gtest.h>

#include "core/sequencer/step_entry.h"

namespace {

using namespace StepEntry;
using Values = std::array<int, 16>;

// Sixteen steps at 60 with the lowest value at step 3 and the highest at step 9, so only those two
// extremes decide whether a shift fits.
Values withExtremes(int low, int high) {
  Values v{};
  v.fill(60);
  v[3] = low;
  v[9] = high;
  return v;
}

// Both conversions give 2 * (note + 12 * offset): note 60 at offset -1 gives 96, and key 28 at
// offset 3 gives 128, which no step holds. A key whose shifted note passes 127, 80 + 60 here,
// gives no value at all.
TEST(StepEntryRules, ReceivedNotesAndPianoKeys) {
  EXPECT_EQ(receivedValue(60, 0), 120);
  EXPECT_EQ(receivedValue(60, -1), 96);
  EXPECT_FALSE(acceptable(receivedValue(60, 1))) << "144 is not a step value";
  EXPECT_EQ(receivedValue(63, 0), 126);
  EXPECT_FALSE(acceptable(receivedValue(64, 0)));
  EXPECT_EQ(pianoValue(24, 0), 48);
  EXPECT_EQ(pianoValue(24, 2), 96);
  EXPECT_FALSE(acceptable(*pianoValue(28, 3)));
  EXPECT_FALSE(pianoValue(80, 5)) << "above note 127 the key enters nothing";
}

struct TransposeCase {
  Transpose kind;
  int low, high;
  std::optional<int> shift;
};
// Each pair of rows pins a boundary: a one-step raise is refused once the highest step is 125, an
// octave raise once it is 113, a one-step lowering once the lowest is 0 and an octave lowering
// once it is 12. A highest step holding 126 or 127 also blocks raising.
TEST(StepEntryRules, TranspositionLimits) {
  for (const TransposeCase& c : {TransposeCase{Transpose::SmallUp, 10, 125, std::nullopt},
                                 {Transpose::SmallUp, 10, 124, 1},
                                 {Transpose::SmallDown, 0, 100, std::nullopt},
                                 {Transpose::SmallDown, 1, 100, -1},
                                 {Transpose::OctaveDown, 12, 100, std::nullopt},
                                 {Transpose::OctaveDown, 13, 100, -12},
                                 {Transpose::OctaveUp, 10, 112, 12},
                                 {Transpose::OctaveUp, 10, 113, std::nullopt},
                                 {Transpose::SmallUp, 10, 126, std::nullopt},
                                 {Transpose::OctaveUp, 10, 127, std::nullopt}}) {
    EXPECT_EQ(transposeShift(c.kind, withExtremes(c.low, c.high)), c.shift) << c.low << ".." << c.high;
  }
}

// Rows 0..8 give offsets -4..4; a row outside that range returns the offset passed in.
TEST(StepEntryRules, KeyOffsetRowsAndUnlistedEntries) {
  EXPECT_EQ(keyOffsetOfRow(0, 0), -4);
  EXPECT_EQ(keyOffsetOfRow(4, 2), 0);
  EXPECT_EQ(keyOffsetOfRow(8, 0), 4);
  EXPECT_EQ(keyOffsetOfRow(-1, 2), 2) << "no row chosen keeps the last offset";
  EXPECT_EQ(keyOffsetOfRow(9, -3), -3);
  EXPECT_EQ(KeyOffsetRows[static_cast<size_t>(rowOfKeyOffset(0))], "NONE");
}

// The left edges fit 67 + 45 * i + 7 * (i / 4), a 45-pixel pitch with 7 extra pixels after each
// group of four: step 4 starts at 67 + 180 + 7 = 254.
TEST(StepEntryRules, LabelsAndColumns) {
  EXPECT_EQ(stepButtonLabel(120), "C5");
  EXPECT_EQ(stepButtonLabel(126), "RST");
  EXPECT_EQ(stepButtonLabel(127), "OFF");
  const int lefts[16] = {67, 112, 157, 202, 254, 299, 344, 389, 441, 486, 531, 576, 628, 673, 718, 763};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(columnLeft(i), lefts[i]);
}

}  // namespace
