/*
 * Tests the step-entry window opened by a track's Edit command. openFor() sends command 500 +
 * track and picks up the single window, which is reused for another track. Notes received on the
 * instrument input, piano keys, sliders and transposition buttons each write step values into the
 * edit program and send one NRPN per changed step. The results show a step value of twice the
 * note: note 60 stores 120, and a result above 126 stores nothing.
 */
#include "sequencer_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include "controls/grand_piano_class.h"
#include "core/state/program_module.h"
#include "midi/midi_hooks.h"
#include "sequencer/seq_edit.h"

namespace {

using Track = std::array<int, 16>;

class StepEntryWindow : public SequencerTest {
 protected:
  SeqEdit* w = nullptr;
  void SetUp() override { start(); }
  // The "Edit" button of a track.
  void openFor(int track) {
    ModuleNew::SendCommandMessage(track, 500 + track, 0, 0);
    w = SeqEdit::existing();
    ASSERT_NE(w, nullptr);
    // Opening loads the steps and sends nothing; clearing here keeps later wire() checks to what
    // each test causes.
    backend.clearSent();
  }
  // A note-on as it arrives on the instrument's input.
  void receive(std::vector<uint8_t> message) { backend.inject(MidiRole::InstrumentIn, message); }
};

TEST_F(StepEntryWindow, OpensOnTheTrackAsTheEditProgramHoldsIt) {
  setEditSteps(2, Track{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 126, 1, 2, 3});
  openFor(2);
  EXPECT_EQ(w->windowTitle(), "Sequencer Edit");
  EXPECT_EQ(w->StepVal[3], 40);
  // The slider is inverted: a step of 40 shows as 127 - 40 = 87.
  EXPECT_EQ(w->Slid[3]->value(), 127 - 40);
  EXPECT_EQ(w->Cur_Pos, 0);
  EXPECT_EQ(w->SeqN, 2);
  EXPECT_TRUE(wire().empty()) << "loading shows, it sends nothing";
  EXPECT_TRUE(Program_Module::SeqEdit_Win);
  setEditSteps(0, Track{7});
  // A second open reloads the existing window; steps 1 to 15 read 0 because Track{7} fills the
  // rest with zeros.
  openFor(0);  // another track in the open window
  EXPECT_EQ(w->StepVal[0], 7);
  EXPECT_EQ(w->StepVal[3], 0);
  EXPECT_TRUE(wire().empty());
}

TEST_F(StepEntryWindow, ReceivedNotesFillStepsInTurnAndWrap) {
  openFor(0);
  receive({0x90, 60, 100});
  EXPECT_EQ(editByte(120), 120);
  EXPECT_EQ(w->Cur_Pos, 1);
  EXPECT_EQ(nrpns().back(), (std::pair{120, 120}));
  w->ChangeStepNo(15);
  receive({0x93, 62, 1});  // any channel
  // Note 62 stores 124 at step 15 (byte 135), and the position then wraps from 15 to 0.
  EXPECT_EQ(editByte(135), 124);
  EXPECT_EQ(w->Cur_Pos, 0) << "from step 16 back to step 1";
}

TEST_F(StepEntryWindow, NotOnsWithoutVelocityOrDataAreSkipped) {
  openFor(0);
  // A velocity of 0 or a message missing its velocity byte neither writes a step nor moves the
  // position.
  receive({0x90, 60, 0});
  receive({0x90, 60});
  EXPECT_TRUE(wire().empty());
  EXPECT_EQ(w->Cur_Pos, 0);
  EXPECT_EQ(editByte(120), 0);
}

TEST_F(StepEntryWindow, KeyOffsetAndNotesOutOfRange) {
  openFor(0);
  w->OfsKey->setCurrentIndex(3);  // "-1 Oct"
  w->ChangeByKey(60);
  // One octave down turns note 60 into 48, stored as 96; one octave up gives 72, whose 144 is out
  // of range, so step 1 stays 0.
  EXPECT_EQ(editByte(120), 96);
  w->OfsKey->setCurrentIndex(5);  // "+1 Oct": 144 is no step value
  w->ChangeByKey(60);
  EXPECT_EQ(editByte(121), 0);
  EXPECT_EQ(w->Cur_Pos, 2) << "the step advances all the same";
  w->OfsKey->setCurrentIndex(-1);
  EXPECT_EQ(w->KeyOffset, 1) << "no listed row keeps the last offset";
  EXPECT_EQ(w->OfsKey->currentIndex(), 5);
  w->OfsKey->setCurrentIndex(4);
  w->ChangeByKey(63);
  // At row 4, note 63 stores 126, the highest value, while note 64 would give 128 and is dropped.
  EXPECT_EQ(editByte(122), 126);
  w->ChangeByKey(64);
  EXPECT_EQ(editByte(123), 0);
}

TEST_F(StepEntryWindow, TracksTwoToFourNeverReceive127) {
  openFor(1);
  w->ChangeStepVal(0, 127);
  // 127 is clamped to 126 for track index 1, in the window, in every NRPN and in the edit program.
  EXPECT_EQ(w->StepVal[0], 126);
  for (auto [p, v] : nrpns()) EXPECT_EQ(v, 126) << p;
  EXPECT_EQ(editByte(136), 126);
}

TEST_F(StepEntryWindow, PianoKeysAtTheirOctaveSetTheCurrentStep) {
  openFor(0);
  w->GrandP_Key_ON(24);
  // At the start octave, key 24 stores 48, and octave 2 doubles it to 96; unlike received notes,
  // the piano keeps the current step.
  EXPECT_EQ(editByte(120), 48);
  EXPECT_EQ(w->Cur_Pos, 0) << "the piano does not advance";
  w->ChangeTrans(2);
  w->GrandP_Key_ON(24);
  EXPECT_EQ(editByte(120), 96);
  w->ChangeTrans(1);
  backend.clearSent();
  w->GrandP_Key_ON(28);
  EXPECT_TRUE(wire().empty());
  w->ChangeTrans(10);
  // The octave is held between 0 and 5.
  EXPECT_EQ(w->transp, 5);
  w->ChangeTrans(-10);
  EXPECT_EQ(w->transp, 0);
}

TEST_F(StepEntryWindow, SliderSetsItsStepAndMakesItCurrent) {
  openFor(0);
  w->Slid[5]->setValue(27);
  EXPECT_EQ(w->Cur_Pos, 5);
  // A slider at 27 stands for 127 - 27 = 100 and moves the current step to that slider's index.
  EXPECT_EQ(w->StepVal[5], 100);
  EXPECT_EQ(editByte(125), 100);
}

TEST_F(StepEntryWindow, TranspositionStartsFromWhatTheTrackHoldsNow) {
  openFor(0);
  // the pattern changes elsewhere after the window opened
  setEditSteps(0, Track{13, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100, 100, 100, 100, 112});
  w->TransO_Down();
  // One octave down subtracts 12 from every step of what the edit program holds now, not from the
  // values loaded at opening: 13 becomes 1 and 112 becomes 100.
  EXPECT_EQ(editSteps(0), (Track{1, 8, 18, 28, 38, 48, 58, 68, 78, 88, 88, 88, 88, 88, 88, 100}));
  EXPECT_EQ(w->Cur_Pos, 15);
  Pairs sentOnce;
  for (auto p : nrpns())
    if (sentOnce.empty() || sentOnce.back() != p) sentOnce.push_back(p);
  ASSERT_EQ(sentOnce.size(), 16u) << "all 16 steps, in step order";
  for (int i = 0; i < 16; ++i) EXPECT_EQ(sentOnce[static_cast<size_t>(i)].first, 120 + i);
  backend.clearSent();
  w->TransO_Down();
  // Shifting 1 down by 12 would go below 1, so nothing is shifted or sent.
  EXPECT_TRUE(wire().empty()) << "the lowest value 1 forbids another shift down";
  w->TransS_Up();
  EXPECT_EQ(editByte(120), 2);
  setEditSteps(0, Track{0, 126});
  backend.clearSent();
  w->TransS_Up();
  w->TransO_Up();
  EXPECT_TRUE(wire().empty()) << "a step at RST blocks both shifts up";
}

TEST_F(StepEntryWindow, AutoIncrementClearedKeepsTheStep) {
  openFor(0);
  w->AutoI->setChecked(false);
  w->ChangeByKey(60);
  w->ChangeByKey(61);
  EXPECT_EQ(w->Cur_Pos, 0);
  // With auto-increment off, 61 overwrites the 120 just written by 60 and leaves 122 at step 0.
  EXPECT_EQ(editByte(120), 122);
}

TEST_F(StepEntryWindow, ClosingEndsNoteEntry) {
  openFor(0);
  w->close();
  // The window is destroyed through deleteLater, so pending deferred deletions are run before
  // checking it is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Program_Module::SeqEdit_Win);
  EXPECT_FALSE(SeqEdit::existing());
  receive({0x90, 60, 100});
  EXPECT_TRUE(wire().empty());
}

TEST_F(StepEntryWindow, FourthEditButtonIsNotGenetics) {
  openFor(3);
  EXPECT_EQ(w->SeqN, 3);
  w->ChangeByKey(60);
  // Track index 3 writes at 168 = 120 + 16 x 3, like the other tracks.
  EXPECT_EQ(editByte(168), 120);
}

}  // namespace
