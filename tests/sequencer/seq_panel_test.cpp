/*
 * Checks the SeqAE sequencer panel directly, without mouse input. For DK and KB it covers each
 * control's data index and NRPN, the track buttons' commands and places, and how Seq_SetValue and
 * Par_SetValue show, clamp, store and send values. It also checks ScaleMe's layout arithmetic,
 * what Event_Paint draws, FindControl's hit bounds, SelectSteps, and that the backing image
 * follows every value shown. Tests that loop over models call TearDown at the end of each pass
 * before starting the next model.
 */
#include "sequencer_fixture.h"

#include "controls/canvas.h"
#include "core/engine/engine_state.h"
#include "core/state/declarations.h"

namespace {

class SeqPanel : public SequencerTest {};

// Row i of the panel: the data index and NRPN each control passes.
TEST_F(SeqPanel, ControlsCarryTheModelsDataIndexesAndTheSameNrpns) {
  for (int model : {DK, KB}) {
    start(model);
    // Controls 0 to 3 take consecutive data indexes from 101 (DK) or 107 (KB); controls 4 to 7
    // take the four settings bytes. The NRPNs are the same for both models.
    const int first = model == DK ? 101 : 107;
    const int settings[4] = {model == DK ? 95 : 101, model == DK ? 96 : 102, model == DK ? 99 : 105,
                             model == DK ? 100 : 106};
    const int nrpn[8] = {77, 78, 79, 80, 91, 92, 94, 101};
    for (int i = 0; i < 8; ++i) {
      const QelVirCont& c = panel->ParV[static_cast<size_t>(i)];
      EXPECT_EQ(c.xIndex, i < 4 ? first + i : settings[i - 4]) << "model " << model << " control " << i;
      EXPECT_EQ(c.NRPN, nrpn[i]);
    }
    EXPECT_EQ(panel->ParV[4].Left, 734);
    // Control 4, the tempo knob, sits 16 pixels above its design top: 33 - 16 = 17.
    EXPECT_EQ(panel->ParV[4].Top, 33 - 16) << "placed 16 above the design top";
    TearDown();
  }
}

TEST_F(SeqPanel, ButtonsCarryTheirCommandsAtTheirPlaces) {
  start();
  for (int t = 0; t < 4; ++t) {
    // Command numbers are 300, 400 and 500 plus the track index, and the rows are 165 pixels
    // apart.
    EXPECT_EQ(panel->FunBut[static_cast<size_t>(t)]->CommandFlag, 300 + t);
    EXPECT_EQ(panel->ResetBut[static_cast<size_t>(t)]->CommandFlag, 400 + t);
    EXPECT_EQ(panel->EditBut[static_cast<size_t>(t)]->CommandFlag, 500 + t);
    EXPECT_EQ(panel->FunBut[static_cast<size_t>(t)]->geometry(), QRect(38, 82 + 165 * t, 60, 15));
    EXPECT_EQ(panel->ResetBut[static_cast<size_t>(t)]->Caption, "Reset");
    EXPECT_EQ(panel->track(t).SeqIndex, t);
    EXPECT_EQ(panel->track(t).Top, 2 + 165 * t);
  }
}

struct StepShowCase {
  // k is the global step (0 to 63); track and step are where it should appear, and shown is the
  // value displayed there.
  int k, value, track, step, shown;
};
TEST_F(SeqPanel, SeqSetValueShowsOnTheRightTrackWithinItsLimit) {
  start();
  // k 16 maps to track 1, step 0. Steps after the first track show at most 126 (20 at 127 shows
  // 126, and 63 at 200 shows 126), while track 0 keeps 127. Indexes 64 and -1 below change
  // nothing.
  for (const StepShowCase& c : {StepShowCase{15, 40, 0, 15, 40}, {16, 41, 1, 0, 41}, {20, 127, 1, 4, 126},
                                {4, 127, 0, 4, 127}, {63, 200, 3, 15, 126}}) {
    panel->Seq_SetValue(c.k, c.value, false);
    EXPECT_EQ(panel->track(c.track).xValue[static_cast<size_t>(c.step)], c.shown) << "k " << c.k;
  }
  const auto before = panel->StepValues(3);
  panel->Seq_SetValue(64, 9, false);
  panel->Seq_SetValue(-1, 9, false);
  EXPECT_EQ(panel->StepValues(3), before);
  EXPECT_TRUE(wire().empty()) << "showing sends nothing";
  EXPECT_EQ(editByte(120 + 20), 0) << "and writes nothing";
}

TEST_F(SeqPanel, AStepEditGoesOutAsItsNrpnByteForByte) {
  start();
  panel->Seq_SetValue(3, 100, true);
  // Step 3 goes out as NRPN 123, and the edit byte is written too.
  EXPECT_EQ(wire(), nrpnBytes(123, 100));
  EXPECT_EQ(editByte(123), 100);
  backend.clearSent();
  // Step 47 is NRPN 167, and 127 clamps to 126.
  panel->Seq_SetValue(47, 127, true);  // track 3 stops at RST
  EXPECT_EQ(wire(), nrpnBytes(167, 126));
  EXPECT_EQ(editByte(167), 126);
  {
    // While the guard is alive, edits are stored but not sent.
    const Declarations::GonotGuard quiet;
    backend.clearSent();
    panel->Seq_SetValue(0, 5, true);
  }
  EXPECT_TRUE(wire().empty()) << "stored, but not sent, while the program updates the screen";
  EXPECT_EQ(editByte(120), 5);
}

TEST_F(SeqPanel, ParSetValueShowsOnlyUnlessSent) {
  for (int model : {DK, KB}) {
    start(model);
    panel->Par_SetValue(4, 120, false);
    EXPECT_EQ(panel->ParV[4].xValue, 120);
    EXPECT_TRUE(wire().empty());
    const int switchByte = model == DK ? 100 : 106;
    Declaration_Module::EVL_EDIT->setByte(static_cast<size_t>(switchByte), 1);
    // Sending control 7 writes the model's switch byte (100 on DK, 106 on KB) and sends NRPN 101.
    panel->Par_SetValue(7, 0, true);
    EXPECT_EQ(editByte(switchByte), 0);
    EXPECT_EQ(wire(), nrpnBytes(101, 0));
    panel->Par_SetValue(8, 1, true);  // no such control
    // The wire still holds only the four bytes of the previous send.
    EXPECT_EQ(wire().size(), 4u);
    TearDown();
  }
}

TEST_F(SeqPanel, ADestinationEditSwitchesTheTrackToNoteNames) {
  start();
  panel->Seq_SetValue(17, 60, false);
  // Control 1, track 2's destination, writes byte 101 + 1 = 102 on DK and sends NRPN 78.
  panel->Par_SetValue(1, 1, true);  // track 2 to "Osc 1 Freq"
  EXPECT_TRUE(panel->KeyMode(1));
  EXPECT_EQ(editByte(102), 1);
  EXPECT_EQ(nrpns(), (Pairs{{78, 1}}));
  panel->Par_SetValue(1, 0, true);
  EXPECT_FALSE(panel->KeyMode(1));
}

struct ScaleCase {
  // The scale, then the expected geometry of tracks and Functions buttons and the buttons' font
  // size at that scale.
  float s;
  int trackLeft, trackW, trackH;
  int tops[4];
  int buttonX, buttonW, buttonH, fontSize;
  int funTops[4];
};
TEST_F(SeqPanel, ScaleMePlacesTracksAndButtons) {
  start();
  // Positions are scaled and cut toward zero: the track tops 2 + 165t give 1, 83, 166 and 248 at
  // 0.5 (167 × 0.5 = 83.5 becomes 83), and 3, 250, 498 and 745 at 1.5.
  for (const ScaleCase& c : {ScaleCase{0.5f, 68, 229, 82, {1, 83, 166, 248}, 19, 30, 7, 5, {41, 123, 206, 288}},
                             ScaleCase{1.5f, 205, 687, 246, {3, 250, 498, 745}, 57, 90, 22, 15, {123, 370, 618, 865}}}) {
    panel->ScaleMe(c.s);
    for (int t = 0; t < 4; ++t) {
      const SeqClass& s = panel->track(t);
      EXPECT_EQ(QRect(s.Left, s.Top, s.Width, s.Height), QRect(c.trackLeft, c.tops[t], c.trackW, c.trackH))
          << "scale " << c.s << " track " << t;
      const QelBut* b = panel->FunBut[static_cast<size_t>(t)];
      EXPECT_EQ(b->geometry(), QRect(c.buttonX, c.funTops[t], c.buttonW, c.buttonH));
      EXPECT_EQ(b->FontSize, c.fontSize);
    }
  }
  panel->ScaleMe(0.5f);
  // At 0.5 the first Reset button sits at y 51 and the fourth Edit button at y 308.
  EXPECT_EQ(panel->ResetBut[0]->y(), 51);
  EXPECT_EQ(panel->EditBut[3]->y(), 308);
}

TEST_F(SeqPanel, PaintDrawsBackgroundTitlesControlsAndSixtyFourSteps) {
  start();
  panel->ScaleMe(0.5f);
  RecordingCanvas rec;
  panel->Event_Paint(rec);
  const auto pictures = rec.ofKind(DrawCall::Picture);
  ASSERT_FALSE(pictures.empty());
  EXPECT_EQ(pictures[0].picture, "MobackSeq");
  // At 0.5 the background fills 575 × 350.
  EXPECT_EQ(pictures[0].rect, QRect(0, 0, 575, 350));
  const auto texts = rec.ofKind(DrawCall::Text);
  ASSERT_EQ(texts.size(), 4u);
  const int baselines[4] = {9, 91, 174, 256};
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(texts[static_cast<size_t>(t)].text, QStringLiteral("SEQUENCER  %1").arg(t + 1));
    EXPECT_EQ(texts[static_cast<size_t>(t)].rect.topLeft(), QPoint(10, baselines[t]));
    EXPECT_EQ(texts[static_cast<size_t>(t)].style.size, 6);
    EXPECT_TRUE(texts[static_cast<size_t>(t)].style.bold);
  }
  // Eight images plus one per step, 64 in all.
  EXPECT_EQ(rec.ofKind(DrawCall::Image).size(), 8u + 64u);
}

TEST_F(SeqPanel, ScaleMeWithTheSameScaleDoesNothing) {
  start();
  panel->track(2).Left = 999;  // anything a layout would reset
  // A scale equal to the current one, 1.0, skips the layout, so the hand-set Left survives.
  panel->ScaleMe(1.0f);
  EXPECT_EQ(panel->track(2).Left, 999);
}

struct HitCase {
  int x, y, found;
};
TEST_F(SeqPanel, FindControlUsesStrictBounds) {
  start();
  const QelVirCont& tempo = panel->ParV[4];
  // The bounds are strict: one pixel inside the tempo knob hits 4, while its left edge itself
  // misses. y 166 falls between the first two tracks (the second starts at 167), and (237, 382)
  // hits 1002.
  for (const HitCase& c : {HitCase{tempo.Left + 1, tempo.Top + 1, 4}, {tempo.Left, tempo.Top + 5, -1},
                           {137 + 100, 332 + 50, 1002}, {137 + 100, 166, -1}, {20, 60, 0}, {700, 600, -1}}) {
    EXPECT_EQ(panel->FindControl(c.x, c.y), c.found) << c.x << "," << c.y;
  }
}

TEST_F(SeqPanel, SelectStepsMarksOneTrackOrClearsAll) {
  start();
  panel->SelectSteps(0, 0, 15, true);
  // Marks steps 4 to 7 of track 2 only; other tracks keep theirs.
  panel->SelectSteps(2, 4, 7, true);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(panel->track(2).Selected[static_cast<size_t>(k)], k >= 4 && k <= 7);
    EXPECT_TRUE(panel->track(0).Selected[static_cast<size_t>(k)]) << "other tracks keep their marks";
  }
  // Track 4 does not exist, so nothing changes.
  panel->SelectSteps(4, 0, 15, true);
  EXPECT_FALSE(panel->track(3).Selected[0]);
  // A range whose start is past its end marks nothing.
  panel->SelectSteps(1, 9, 3, true);
  for (bool s : panel->track(1).Selected) EXPECT_FALSE(s);
  // Track -1 with false clears every track.
  panel->SelectSteps(-1, 0, 15, false);
  for (int t = 0; t < 4; ++t)
    for (bool s : panel->track(t).Selected) EXPECT_FALSE(s);
}

}  // namespace

namespace {

// What the screen shows of step k: the backing's area under the step's picture.
QImage shownStep(SeqAE& panel, int k) {
  // The track is k / 16 and the picture is step k % 16, so step 37 is picture 5 of track 2.
  const SeqClass& s = panel.track(k / 16);
  const QImage& p = s.SliderP[static_cast<size_t>(k % 16)];
  // The copy takes the step picture's size, at the slider's left and the track's slider top.
  return panel.backing().copy(QRect(s.SliderLeft[static_cast<size_t>(k % 16)], s.SliderTop, p.width(), p.height()));
}

TEST_F(SeqPanel, EveryShownValueReachesTheScreen) {
  start();
  (void)panel->backing();  // the first full paint
  // 90 appears twice so that resending an unchanged value still leaves the right picture on
  // screen.
  for (int v : {10, 90, 90, 126, 3}) {
    panel->Seq_SetValue(37, v, true);
    const QImage& picture = panel->track(2).SliderP[5];
    EXPECT_EQ(shownStep(*panel, 37), picture.convertToFormat(panel->backing().format())) << "value " << v;
  }
  panel->SelectSteps(2, 0, 15, true);
  EXPECT_EQ(shownStep(*panel, 37), panel->track(2).SliderP[5].convertToFormat(panel->backing().format()))
      << "the marked look too";
}

}  // namespace
