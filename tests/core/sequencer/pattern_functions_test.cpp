/*
 * Tests the sequencer track functions, which compute writes rather than changing a track.
 * stepFunction, chord and move return a list of step writes, and applied replays that list through
 * limitStep as the step change does; Copy instead fills the caller's copy buffer. Each fixture
 * loads the limits table first. The undo stack in Seq_Module is shared global state that the tests
 * push and pop.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/params/labels.h"
#include "core/sequencer/pattern_functions.h"

namespace {

using namespace PatternFunctions;

// The values of a track after its writes, each limited as ChangeStep does.
TrackValues applied(TrackValues track, int trackIndex, const Writes& writes) {
  // Steps are numbered across all tracks as 16 * track + step, which is how limitStep finds each
  // step's limit.
  for (const StepWrite& w : writes)
    track[static_cast<size_t>(w.step)] = limitStep(16 * trackIndex + w.step, w.value);
  return track;
}

// Track 2 (index 1, highest 126) as the fixture every function works on.
constexpr TrackValues Fixture{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 101, 110, 120, 126, 5};
constexpr TrackValues Ascending{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

class PatternFunctionsTest : public testing::Test {
 protected:
  // limitStep reads the table this loads, so it must run before any writes are applied.
  void SetUp() override { Declarations::LoadMinsMaxs(); }
  // A fixed seed makes the random results repeat from run to run.
  std::mt19937 random{12345};
};

struct FunctionCase {
  const char* what;
  int code;
  TrackValues before;
  int from, to;
  TrackValues copyBuffer;
  TrackValues after;
};
void PrintTo(const FunctionCase& c, std::ostream* os) { *os << c.what; }

class StepFunctions : public PatternFunctionsTest, public testing::WithParamInterface<FunctionCase> {};

TEST_P(StepFunctions, GiveThisTrackAndUndoBringsTheOldOneBack) {
  const FunctionCase& c = GetParam();
  TrackValues copy = c.copyBuffer;
  // An undo entry is the track index followed by its 16 values, and both are checked after
  // popping.
  pushUndo(undoEntry(1, c.before));
  const TrackValues after = applied(c.before, 1, stepFunction(c.code, c.before, c.from, c.to, copy, random));
  EXPECT_EQ(after, c.after);
  const auto entry = popUndo();
  ASSERT_TRUE(entry);
  EXPECT_EQ((*entry)[0], 1);
  TrackValues restored{};
  // Values start at entry index 1, because index 0 holds the track number.
  for (size_t i = 0; i < 16; ++i) restored[i] = (*entry)[1 + i];
  EXPECT_EQ(restored, c.before);
  EXPECT_TRUE(undoEmpty());
}

constexpr TrackValues Zeros{};

// Reverse mirrors across the whole track even for a partial range: step i takes step 15 - i, so
// steps 2..5 get 120, 110, 101, 100. Invert gives 101 - v floored at 0, so 126 becomes 0 and 5
// becomes 96. Step Up and Step Q start the range at step 0's value and add 1 or 2 per step. Step
// Up stops once past 101, so from 99 it writes 99, 100, 101 and leaves steps 6..9 alone. Code 8 is
// a row with no function.
INSTANTIATE_TEST_SUITE_P(
    OnTheFixture, StepFunctions,
    testing::Values(
        FunctionCase{"Copy writes nothing", Copy, Fixture, 2, 5, Zeros, Fixture},
        FunctionCase{"Paste before any copy writes zeros", Paste, Fixture, 2, 5, Zeros,
                     {0, 10, 0, 0, 0, 0, 60, 70, 80, 90, 100, 101, 110, 120, 126, 5}},
        FunctionCase{"Paste keeps each value at its own step", Paste, Fixture, 2, 5, Ascending,
                     {0, 10, 3, 4, 5, 6, 60, 70, 80, 90, 100, 101, 110, 120, 126, 5}},
        FunctionCase{"Reverse mirrors over the whole track", Reverse, Fixture, 2, 5, Zeros,
                     {0, 10, 120, 110, 101, 100, 60, 70, 80, 90, 100, 101, 110, 120, 126, 5}},
        FunctionCase{"Reverse over the full range reverses the track", Reverse, Fixture, 0, 15, Zeros,
                     {5, 126, 120, 110, 101, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
        FunctionCase{"Invert within 0..101", Invert, Fixture, 0, 15, Zeros,
                     {101, 91, 81, 71, 61, 51, 41, 31, 21, 11, 1, 0, 0, 0, 0, 96}},
        FunctionCase{"Step Up stops above 101", StepUp, {99, 0, 0, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0}, 3, 9, Zeros,
                     {99, 0, 0, 99, 100, 101, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0}},
        FunctionCase{"Step Up from 126 changes nothing", StepUp, {126, 1, 2, 3}, 0, 15, Zeros, {126, 1, 2, 3}},
        FunctionCase{"Step Q rises by two from the first step", StepQ, Zeros, 0, 15, Zeros,
                     {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
        FunctionCase{"Step Q starts at the track's first step, not the range's", StepQ, Fixture, 4, 7, Zeros,
                     {0, 10, 20, 30, 0, 2, 4, 6, 80, 90, 100, 101, 110, 120, 126, 5}},
        FunctionCase{"Control up stops at 101", ControlUp, Fixture, 10, 14, Zeros,
                     {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 101, 101, 101, 101, 101, 5}},
        FunctionCase{"Control down stops at 0", ControlDown, {0, 1, 126}, 0, 2, Zeros, {0, 0, 125}},
        FunctionCase{"The blank row changes nothing", 8, Fixture, 0, 15, Zeros, Fixture}));

TEST_F(PatternFunctionsTest, CopyTakesTheWholeTrack) {
  TrackValues copy{};
  // Copy returns no writes and copies all 16 steps into the buffer, whatever the range.
  EXPECT_TRUE(stepFunction(Copy, Fixture, 4, 6, copy, random).empty());
  EXPECT_EQ(copy, Fixture);
}

TEST_F(PatternFunctionsTest, RandomizeDrawsInItsRangeAndOnlyInTheRange) {
  TrackValues copy{};
  std::set<int> seen;
  // 50 rounds of 10 steps give 500 draws from 102 possible values, so more than 60 distinct values
  // is expected unless the draw is stuck or narrowed.
  for (int round = 0; round < 50; ++round) {
    const TrackValues after = applied(Fixture, 1, stepFunction(Randomize, Fixture, 3, 12, copy, random));
    for (int i = 0; i < 16; ++i) {
      const int v = after[static_cast<size_t>(i)];
      if (i < 3 || i > 12) EXPECT_EQ(v, Fixture[static_cast<size_t>(i)]);
      else {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 101);
        seen.insert(v);
      }
    }
    const TrackValues q = applied(Fixture, 1, stepFunction(RandomizeQ, Fixture, 0, 15, copy, random));
    for (int v : q) {
      // RandomizeQ draws only even values, up to 100.
      EXPECT_EQ(v % 2, 0);
      EXPECT_LE(v, 100);
    }
  }
  EXPECT_GT(seen.size(), 60u) << "draws cover the range";
  // Two generators with the same seed must give identical write lists.
  std::mt19937 a(7), b(7);
  EXPECT_EQ(stepFunction(Randomize, Fixture, 0, 15, copy, a), stepFunction(Randomize, Fixture, 0, 15, copy, b))
      << "the same seed gives the same pattern";
}

struct ChordCase {
  int pattern, from, to;
  Writes writes;
};
TEST_F(PatternFunctionsTest, ChordsCycleFromTheRangesFirstStep) {
  // Pattern 1 cycles the offsets 0, 8, 14 and pattern 7 cycles six offsets. Both restart at the
  // range's first step, so with a range from step 5, step 5 gets 0. Pattern 9 writes only zeros.
  for (const ChordCase& c : std::vector<ChordCase>{
           {1, 0, 15, {{0, 0}, {1, 8}, {2, 14}, {3, 0}, {4, 8}, {5, 14}, {6, 0}, {7, 8}, {8, 14}, {9, 0}, {10, 8},
                       {11, 14}, {12, 0}, {13, 8}, {14, 14}, {15, 0}}},
           {1, 5, 9, {{5, 0}, {6, 8}, {7, 14}, {8, 0}, {9, 8}}},
           {7, 0, 15, {{0, 0}, {1, 14}, {2, 20}, {3, 24}, {4, 32}, {5, 38}, {6, 0}, {7, 14}, {8, 20}, {9, 24},
                       {10, 32}, {11, 38}, {12, 0}, {13, 14}, {14, 20}, {15, 24}}},
           {0, 14, 15, {{14, 0}, {15, 8}}},
           {9, 2, 4, {{2, 0}, {3, 0}, {4, 0}}}}) {
    EXPECT_EQ(chord(c.pattern, c.from, c.to), c.writes) << "pattern " << c.pattern;
  }
  EXPECT_EQ(Chords[3].text, "Major(2)");
  EXPECT_EQ(Chords[8].text, "Minor 7 (2)");
}

struct MoveCase {
  int n;
  TrackValues after;
};
TEST_F(PatternFunctionsTest, MoveRotatesTheRangeFromItsSnapshot) {
  const TrackValues snapshot{1, 2, 3, 4, 10, 20, 30, 40, 9, 9, 9, 9, 9, 9, 9, 9};
  // move rotates steps 4..7 left by n. With n = 1, step 4 takes step 5's 20 and step 7 takes step
  // 4's 10. With n = 4 or n = 0, the range is unchanged.
  for (const MoveCase& c : {MoveCase{1, {1, 2, 3, 4, 20, 30, 40, 10, 9, 9, 9, 9, 9, 9, 9, 9}},
                            {3, {1, 2, 3, 4, 40, 10, 20, 30, 9, 9, 9, 9, 9, 9, 9, 9}},
                            {4, snapshot},
                            {0, snapshot}}) {
    EXPECT_EQ(applied(snapshot, 0, move(snapshot, 4, 7, c.n)), c.after) << "n " << c.n;
  }
}

TEST_F(PatternFunctionsTest, ChangeStepLimitsToTheStepsRange) {
  // Steps 0..15 allow values up to 127 and later steps up to 126. Negative values clamp to 0.
  EXPECT_EQ(limitStep(5, 200), 127);
  EXPECT_EQ(limitStep(20, 200), 126);
  EXPECT_EQ(limitStep(20, -3), 0);
  EXPECT_EQ(limitStep(63, 127), 126);
}

TEST_F(PatternFunctionsTest, UndoStackIsLastInFirstOutAndCreatedOnDemand) {
  // The stack is expected not to exist yet when this test starts. Popping from the missing stack
  // creates it empty and returns nothing.
  EXPECT_FALSE(Seq_Module::SeqFunUndo);
  EXPECT_FALSE(popUndo());
  EXPECT_TRUE(Seq_Module::SeqFunUndo) << "an Undo creates the empty stack";
  pushUndo(undoEntry(0, Fixture));
  pushUndo(undoEntry(3, Ascending));
  EXPECT_EQ((*popUndo())[0], 3);
  EXPECT_EQ((*popUndo())[0], 0);
  EXPECT_TRUE(undoEmpty());
}

}  // namespace
