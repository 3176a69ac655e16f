#include <gtest/gtest.h>

#include <vector>

#include "app/window_links.h"
#include "sequencer_fixture.h"
#include "shell/split_w.h"

namespace {

// The program as it is wired at start-up: a step's caption opens the
// split-point strip, and the key picked there becomes the step's value.
class StepNotePicker : public SequencerTest {
 protected:
  void SetUp() override {
    start();
    WindowLinks::install();
  }
  void TearDown() override {
    delete SplitW::existing();
    SplitW::hooks() = {};
    SequencerTest::TearDown();
  }
};

TEST_F(StepNotePicker, TheKeyPickedForACaptionBecomesThatStepsValueOnTheWire) {
  panel->Par_SetValue(2, 1, true);  // track 3 plays Osc 1 Freq: note names
  backend.clearSent();
  const QPoint caption(137 + 28 * 6 + 14, 2 + 165 * 2 + 155);  // track 3, step 7
  ASSERT_TRUE(panel->Event_MouseDown(caption.x(), caption.y()));
  panel->Event_MouseUp(caption.x(), caption.y());
  SplitW* picker = SplitW::existing();
  ASSERT_NE(picker, nullptr) << "the caption opened no picker";
  EXPECT_EQ(picker->width(), 332) << "a step gets the left part of the strip";

  picker->GrandPiano_Cl1_KeyON(60);
  EXPECT_EQ(editByte(158), 120);
  EXPECT_EQ(panel->track(2).xValue[6], 120);
  EXPECT_EQ(nrpns(), (Pairs{{158, 120}}));

  backend.clearSent();
  picker->GrandPiano_Cl1_KeyON(63);  // 2 x 63 is past the highest step value
  EXPECT_EQ(editByte(158), 120);
  EXPECT_TRUE(wire().empty());
}

}  // namespace
