/*
 * Covers the detached one-track sequencer window and the reset command for a track. openTrack()
 * asks the main panel to pop out a track, then activates the window and clears what was sent. The
 * tests check that edits made in the window go out as NRPNs and reach the main panel, and that the
 * window follows the panel only while it is shown. Track steps map to parameters 120 + 16 x track
 * + step; for example, track index 3 starts at 168.
 */
#include "sequencer_fixture.h"

#include "core/engine/engine_state.h"
#include "core/engine/param_engine.h"
#include "editor/edit_x.h"
#include "editor/section/pop_out_window.h"
#include "sequencer/flash_sq.h"

namespace {

class DetachedWindow : public SequencerTest {
 protected:
  FlashSQ* w = nullptr;
  void openTrack(int track) {
    panel->FlashMe(track);
    w = FlashSQ::existing();
    ASSERT_NE(w, nullptr);
    w->Event_Activate();
    // Clearing after activation leaves only what the test itself causes in the sent list.
    backend.clearSent();
  }
};

TEST_F(DetachedWindow, ShowsOneTrackRowAtDesignSize) {
  start();
  openTrack(1);
  EXPECT_EQ(w->windowTitle(), "SEQUENCER 1");
  EXPECT_EQ(w->size(), QSize(802, 165));
  EXPECT_EQ(w->SQ->pos(), QPoint(-7, -1));
  EXPECT_EQ(w->SQ->ScaleWN, 1.0f);
  EXPECT_EQ(ModuleNew::Win_FlashSQ, 1);
  openTrack(4);
  EXPECT_EQ(w->windowTitle(), "SEQUENCER 4");
  // The size depends on the track shown: track 1 is 802 wide and track 4 is 612.
  EXPECT_EQ(w->size(), QSize(612, 165));
}

TEST_F(DetachedWindow, EditsInTheWindowReachTheProgramAndTheMainPanel) {
  start();
  openTrack(2);
  SeqAE& copy = *w->SQ;
  // Column 5 of the step grid: 137 + 28 x 5 + 14 = 291. The edited NRPN is 141 = 120 + 16 x 1 + 5,
  // which is step 5 of track index 1.
  const int x = 137 + 28 * 5 + 14;
  const int y = 167 + 80;
  ASSERT_TRUE(copy.Event_MouseDown(x, y));
  copy.Event_MouseDrag(x, 167 + 43);
  copy.Event_MouseDrag(x, 167 + 42);
  copy.Event_MouseUp(x, 167 + 42);
  EXPECT_EQ(nrpns(), (Pairs{{141, 100}, {141, 101}})) << "one NRPN for each value the step takes";
  EXPECT_EQ(panel->track(1).xValue[5], 101);
  EXPECT_EQ(copy.track(1).xValue[5], 101);
  copy.Par_SetValue(1, 1, true);  // track 2 plays Osc 1 Freq
  EXPECT_TRUE(copy.KeyMode(1));
  EXPECT_TRUE(panel->KeyMode(1));
}

TEST_F(DetachedWindow, FollowsWhileUpAndIsRefilledWhenShownAgain) {
  start();
  openTrack(3);
  // Value 33 is 16 x 2 + 1, step 1 of track index 2; received parameter 150 is 136 + 14, step 14
  // of track index 1.
  panel->Seq_SetValue(33, 50, true);
  EXPECT_EQ(w->SQ->track(2).xValue[1], 50);
  ModuleNew::GetParamChange(150, 44);
  EXPECT_EQ(w->SQ->track(1).xValue[14], 44) << "received steps show in the window";
  ModuleNew::GetParamChange(95, 200);  // received tempo: the main panel only
  EXPECT_EQ(panel->ParV[4].xValue, 200);
  EXPECT_NE(w->SQ->ParV[4].xValue, 200);
  // the editor's activation hides it; edits then no longer reach it
  EditX::hooks().hideSequencerPopOut();
  // The hook only hides the window, so the test also clears the open-window flag.
  ModuleNew::Win_FlashSQ = 0;
  EXPECT_FALSE(w->isVisible());
  panel->Seq_SetValue(33, 60, true);
  EXPECT_EQ(w->SQ->track(2).xValue[1], 50);
  openTrack(3);
  // Reopening reloads the window from the edit program, so it picks up the change made while it
  // was hidden.
  EXPECT_EQ(w->SQ->track(2).xValue[1], 60) << "refilled from the edit program";
}

TEST_F(DetachedWindow, TypedNotesPlayTheComputerKeyboardPiano) {
  start();
  openTrack(1);
  std::vector<QString> played;
  PopOutWindow::notePlayer() = [&](const QString& key) { played.push_back(key); };
  // The key goes to the note player and is not treated as handled; an empty key plays nothing.
  EXPECT_FALSE(w->Event_KeyDown(QStringLiteral("z")));
  EXPECT_FALSE(w->Event_KeyDown(QString()));
  EXPECT_EQ(played, (std::vector<QString>{"z"}));
  PopOutWindow::notePlayer() = nullptr;
}

TEST_F(DetachedWindow, ButtonsOfTheWindowActForTheirTrack) {
  start();
  openTrack(4);
  w->SQ->ResetBut[3]->Event_MouseDown(5, 5);
  w->SQ->ResetBut[3]->Event_MouseUp(5, 5);
  EXPECT_EQ(nrpns().size(), 16u);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(w->SQ->track(3).xValue[static_cast<size_t>(k)], 126);
}

// ---- track reset ----

class TrackReset : public SequencerTest {};

TEST_F(TrackReset, AlternatesZerosAndTheTracksHighestValueSendingAllSixteen) {
  start();
  ModuleNew::SendCommandMessage(0, 400, 0, 0);
  // Track 1 is reset to 127, its highest value; the three resets of track 3 give 126, then 0, then
  // 126, with 16 NRPNs each, 64 in all.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(editByte(120 + k), 127);
  EXPECT_EQ(panel->track(0).xValue[0], 127);
  ModuleNew::SendCommandMessage(2, 402, 0, 0);
  ModuleNew::SendCommandMessage(2, 402, 0, 0);
  ModuleNew::SendCommandMessage(2, 402, 0, 0);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(editByte(152 + k), 126);
  const Pairs sent = nrpns();
  ASSERT_EQ(sent.size(), 64u);
  EXPECT_EQ(sent[0], (std::pair{120, 127}));
  EXPECT_EQ(sent[16], (std::pair{152, 126}));
  EXPECT_EQ(sent[32], (std::pair{152, 0}));
  EXPECT_EQ(sent[63], (std::pair{167, 126}));
}

TEST_F(TrackReset, OneRaisedStepClearsTheWholeTrack) {
  start();
  // Byte 183 is the last step of track 4; one non-zero step makes the reset clear the track, and
  // every one of the 16 steps is sent.
  Declaration_Module::EVL_EDIT->setByte(183, 1);
  ModuleNew::SendCommandMessage(3, 403, 0, 0);
  const Pairs sent = nrpns();
  ASSERT_EQ(sent.size(), 16u) << "also the 15 steps already at 0";
  for (int k = 0; k < 16; ++k) EXPECT_EQ(sent[static_cast<size_t>(k)], (std::pair{168 + k, 0}));
}

}  // namespace
