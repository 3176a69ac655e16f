/*
 * Checks the values a track reset gives for one track of a program. A track whose sixteen step
 * bytes are all zero fills with its highest value, 127 on track index 0 and 126 on the others. A
 * track holding any nonzero step, even a single 1, fills with zeros. Steps of other tracks do not
 * affect the result.
 */
#include <gtest/gtest.h>

#include "core/params/labels.h"
#include "core/sequencer/track_reset.h"

namespace {

using Values = std::array<int, 16>;

Values filled(int v) {
  Values a{};
  a.fill(v);
  return a;
}

TEST(TrackReset, AlternatesBetweenZerosAndTheTracksHighestValue) {
  Declarations::LoadMinsMaxs();
  Doruz_program program;
  program.SetData(Bytes(Doruz_program::ProgramDataSize, 0));
  struct Case {
    int track;
    int stepSet;  // -1: all zero
    int value;
    Values expected;
  };
  for (const Case& c : {Case{0, -1, 0, filled(127)}, Case{1, -1, 0, filled(126)}, Case{2, -1, 0, filled(126)},
                        Case{3, -1, 0, filled(126)}, Case{3, 15, 1, filled(0)}, Case{0, 0, 127, filled(0)}}) {
    program.SetData(Bytes(Doruz_program::ProgramDataSize, 0));
    // Step bytes start at 120 with 16 per track, so track 3 step 15 is byte 183.
    if (c.stepSet >= 0) program.setByte(static_cast<size_t>(120 + 16 * c.track + c.stepSet), static_cast<uint8_t>(c.value));
    EXPECT_EQ(SequencerStep::trackResetValues(program, c.track), c.expected) << "track " << c.track;
  }
}

TEST(TrackReset, OtherTracksDoNotCount) {
  Declarations::LoadMinsMaxs();
  Doruz_program program;
  Bytes data(Doruz_program::ProgramDataSize, 0);
  for (size_t i = 120; i < 184; ++i) data[i] = 50;
  // Bytes 152..167 are track index 2, the only empty track, while every other step holds 50.
  for (size_t i = 152; i < 168; ++i) data[i] = 0;  // track 3 alone is empty
  program.SetData(data);
  EXPECT_EQ(SequencerStep::trackResetValues(program, 2), filled(126));
}

}  // namespace
