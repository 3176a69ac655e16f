#include <QFontMetrics>

#include "controls/canvas.h"
#include "sequencer_fixture.h"
#include "support/drawn_text.h"

namespace {

class SeqTrackButtons : public SequencerTest {};

// At the scale of every Display size the Functions, Reset and Edit buttons of
// the four tracks show their captions whole (the per-byte centring estimate
// pushed "Functions" off the left edge below 100 %).
TEST_F(SeqTrackButtons, CaptionsShowWholeAtEveryDisplaySize) {
  start();
  for (float scale : {0.5f, 0.6f, 0.75f, 0.8f, 0.9f, 1.0f, 1.1f, 1.25f, 1.5f}) {
    panel->ScaleMe(scale);
    for (const auto* row : {&panel->FunBut, &panel->ResetBut, &panel->EditBut}) {
      for (const QelBut* b : *row) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << b->Caption.toStdString());
        const QRect ink = captionInk(*b);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 1) << "cut on the left";
        EXPECT_LE(ink.right(), b->width() - 2) << "cut on the right";
      }
    }
  }
}

}  // namespace
