/*
 * Tests the Sequencer Functions window, which applies chords and step functions to a marked range
 * of one track. openFor() sends command 300 + track and activates the window. Activation marks the
 * range on the main panel, and deactivation, closing or leaving the page clears the marks. Each
 * change writes the edit program step by step with one NRPN per step and pushes an undo entry for
 * its track; undoing sends all 16 steps of that track. The random seed is fixed so that
 * randomizing gives the same steps on every run.
 */
#include "sequencer_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "core/engine/engine_state.h"
#include "core/state/declaration_module.h"
#include "core/state/seq_module.h"
#include "editor/editor_actions.h"
#include "sequencer/seq_fun.h"

namespace {

using Track = std::array<int, 16>;
constexpr Track Fixture{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 101, 110, 120, 126, 5};

class SeqFunWindow : public SequencerTest {
 protected:
  SeqFun* w = nullptr;
  void SetUp() override {
    start();
    // Each run gets the same seed, so randomized steps repeat from one run to the next.
    SeqFun::randomSeed() = [] { return 4242u; };
  }
  // The "Functions" button of a track, then the window's activation.
  void openFor(int track) {
    ModuleNew::SendCommandMessage(track, 300 + track, 0, 0);
    w = SeqFun::existing();
    ASSERT_NE(w, nullptr);
    w->Event_Activate();
  }
  void range(int from, int to) {
    w->qSv[0]->setValue(from);
    w->qSv[1]->setValue(to);
    // The range sliders push each other, so setting the start again undoes any shift that setting
    // the end caused.
    w->qSv[0]->setValue(from);
  }
  // The labels are 1-based: slider values 0 and 8 read "1,9".
  QString labels() const { return w->Qsp[0]->text() + "," + w->Qsp[1]->text(); }
  std::vector<int> marked(int t) const {
    std::vector<int> m;
    for (int k = 0; k < 16; ++k)
      if (panel->track(t).Selected[static_cast<size_t>(k)]) m.push_back(k);
    return m;
  }
};

TEST_F(SeqFunWindow, FirstOpeningWorksOnTheWholeTrackOfItsButton) {
  openFor(2);
  EXPECT_EQ(Seq_Module::SeqFunSeq, 2);
  EXPECT_EQ(w->windowTitle(), "Sequencer Functions");
  EXPECT_EQ(labels(), "1,16");
  EXPECT_EQ(marked(2).size(), 16u);
  EXPECT_TRUE(marked(0).empty());
  EXPECT_EQ(w->qSM->maximum(), 16);
  EXPECT_EQ(Declaration_Module::SeqFun_Win, 1);
}

struct RangeCase {
  int slider, value;
  const char* labels;
};
TEST_F(SeqFunWindow, RangeSlidersPushEachOther) {
  openFor(0);
  range(0, 8);
  EXPECT_EQ(labels(), "1,9");
  // Moving the start to 10 pushes the end to 11, giving "11,12"; moving the end to 3 then pushes
  // the start back to 2, giving "3,4". Each change resets the move slider and sets its maximum to
  // the range's length.
  for (const RangeCase& c : {RangeCase{0, 10, "11,12"}, {1, 3, "3,4"}, {0, 14, "15,16"}, {1, 1, "1,2"}}) {
    w->qSv[static_cast<size_t>(c.slider)]->setValue(c.value);
    EXPECT_EQ(labels(), c.labels);
    EXPECT_LT(Seq_Module::SeqFunFrom, Seq_Module::SeqFunTo);
    EXPECT_EQ(w->qSM->value(), 0);
    EXPECT_EQ(w->qSM->maximum(), Seq_Module::SeqFunTo - Seq_Module::SeqFunFrom + 1);
  }
  EXPECT_TRUE(wire().empty()) << "choosing a range changes no step";
}

TEST_F(SeqFunWindow, TrackButtonsMoveTheMarksAndKeepTheRange) {
  openFor(0);
  range(4, 8);
  w->SeqNu[1]->click();
  EXPECT_EQ(Seq_Module::SeqFunSeq, 1);
  EXPECT_TRUE(marked(0).empty());
  EXPECT_EQ(marked(1), (std::vector<int>{4, 5, 6, 7, 8}));
}

TEST_F(SeqFunWindow, ChordsAndFunctionsGoOutStepByStepAndUndoAcrossTracks) {
  openFor(0);
  setEditSteps(0, Fixture);
  range(0, 15);
  w->List1_CellClick(1);  // "Major"
  // Major writes 0, 8, 14 repeated across the range; step 1 goes out as NRPN 121 with value 8.
  EXPECT_EQ(editSteps(0), (Track{0, 8, 14, 0, 8, 14, 0, 8, 14, 0, 8, 14, 0, 8, 14, 0}));
  EXPECT_EQ(nrpns().size(), 16u);
  EXPECT_EQ(nrpns()[1], (std::pair{121, 8}));
  w->List2_CellClick(3);  // "Invert"
  // Invert maps each value v to 101 - v: 0 becomes 101, 8 becomes 93 and 14 becomes 87.
  EXPECT_EQ(editSteps(0), (Track{101, 93, 87, 101, 93, 87, 101, 93, 87, 101, 93, 87, 101, 93, 87, 101}));
  expectPanelShowsEdit();
  w->SeqNu_Click(2);
  backend.clearSent();
  w->ButU->click();
  EXPECT_EQ(editSteps(0), (Track{0, 8, 14, 0, 8, 14, 0, 8, 14, 0, 8, 14, 0, 8, 14, 0}));
  w->ButU->click();
  EXPECT_EQ(editSteps(0), Fixture) << "track 1 as before the first change";
  // Two undos of track 1 send 16 steps each, even though track 3 is now chosen; the third click
  // finds nothing to undo and sends nothing.
  EXPECT_EQ(nrpns().size(), 32u) << "each undo sends all 16 steps of its track";
  EXPECT_FALSE(w->ButU->isEnabled());
  EXPECT_EQ(editSteps(2), Track{}) << "the track now chosen is untouched";
  w->ButU->click();
  EXPECT_EQ(nrpns().size(), 32u);
}

TEST_F(SeqFunWindow, ListsSelectOneRowAtATime) {
  openFor(0);
  w->List2->setCurrentRow(3);
  w->List1_CellClick(1);
  // Clicking a row in one list clears the selection in the other.
  EXPECT_TRUE(w->List2->selectedItems().isEmpty());
  w->List1->setCurrentRow(1);
  w->List2_CellClick(3);
  EXPECT_TRUE(w->List1->selectedItems().isEmpty());
}

TEST_F(SeqFunWindow, CopyPasteAndTheBlankRowPushUndo) {
  openFor(1);
  setEditSteps(1, Fixture);
  range(2, 5);
  w->List2_CellClick(0);  // Copy
  EXPECT_TRUE(wire().empty());
  // Copy sends nothing but still adds an undo entry, as does the blank row.
  EXPECT_TRUE(w->ButU->isEnabled());
  EXPECT_EQ(Seq_Module::SeqFunUndo->size(), 1u);
  w->List2_CellClick(8);  // the blank row
  EXPECT_EQ(Seq_Module::SeqFunUndo->size(), 2u);
  EXPECT_TRUE(wire().empty());
  w->SeqNu_Click(3);
  w->List2_CellClick(1);  // Paste onto track 4
  // Paste writes the four copied steps 20 to 50 at the same steps, 2 to 5, of track 4.
  EXPECT_EQ(editSteps(3), (Track{0, 0, 20, 30, 40, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SeqFunWindow, RandomizeAndControlAdjustStayInTheirRanges) {
  openFor(0);
  setEditSteps(0, Fixture);
  range(0, 15);
  w->List2_CellClick(4);
  for (int v : editSteps(0)) EXPECT_LE(v, 101);
  setEditSteps(0, Fixture);
  w->LittleArrows1_Up();
  // Raising the control values brings 126 down to 101, while lowering leaves 0 at 0.
  EXPECT_EQ(editSteps(0)[14], 101) << "126 drops to 101";
  w->LittleArrows1_Down();
  EXPECT_EQ(editSteps(0)[0], 0);
}

TEST_F(SeqFunWindow, MoveRotatesWhatTheTrackHoldsAtEachGesture) {
  openFor(0);
  setEditSteps(0, Track{0, 0, 0, 0, 10, 20, 30, 40});
  range(4, 7);
  w->qSM_GotFocus();
  w->qSM->setValue(1);
  // Moving by 1 rotates steps 4 to 7 left: 10, 20, 30, 40 becomes 20, 30, 40, 10. A value of 3
  // rotates the same snapshot by 3, and 4, the range's length, restores it.
  EXPECT_EQ(editSteps(0), (Track{0, 0, 0, 0, 20, 30, 40, 10}));
  w->qSM->setValue(3);
  EXPECT_EQ(editSteps(0), (Track{0, 0, 0, 0, 40, 10, 20, 30}));
  w->qSM->setValue(4);
  EXPECT_EQ(editSteps(0), (Track{0, 0, 0, 0, 10, 20, 30, 40})) << "the range's length moves nothing";
  w->qSM->setValue(1);
  // a chord while the slider keeps its place, then a new gesture: the chord moves
  w->List1_CellClick(1);
  EXPECT_EQ(editSteps(0), (Track{0, 0, 0, 0, 0, 8, 14, 0}));
  w->qSM_GotFocus();
  w->qSM->setValue(2);
  // The new gesture takes its snapshot after the chord, with the slider already at 1, so moving to
  // 2 rotates 0, 8, 14, 0 by one.
  EXPECT_EQ(editSteps(0), (Track{0, 0, 0, 0, 8, 14, 0, 0})) << "not the old snapshot written back";
  w->qSM->setValue(1);
  EXPECT_EQ(editSteps(0), (Track{0, 0, 0, 0, 0, 8, 14, 0}));
  for (int k = 8; k < 16; ++k) EXPECT_EQ(editByte(120 + k), 0);
}

TEST_F(SeqFunWindow, DeactivationUnmarksAndClosingForgetsTheUndo) {
  openFor(0);
  w->List1_CellClick(0);
  w->Event_Deactivate();
  EXPECT_TRUE(marked(0).empty());
  w->Event_Activate();
  EXPECT_EQ(marked(0).size(), 16u);
  w->ButD->click();
  // The Close button schedules deletion, so pending deferred deletions are run before the window
  // is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(SeqFun::existing()) << "closed windows are gone";
  EXPECT_FALSE(Seq_Module::SeqFunUndo);
  EXPECT_EQ(Declaration_Module::SeqFun_Win, 0);
  EXPECT_TRUE(marked(0).empty());
  openFor(3);
  // A new window starts with an empty copy buffer but keeps the whole-track range, now marked on
  // track index 3.
  EXPECT_EQ(w->CopyST, Track{});
  EXPECT_EQ(marked(3).size(), 16u) << "the same range on the new track";
}

TEST_F(SeqFunWindow, LeavingTheSequencerPageHidesTheWindowAndKeepsItsState) {
  openFor(0);
  w->List1_CellClick(2);
  panel->CloseMe();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(marked(0).empty());
  // Hiding through the panel keeps the undo entry, and reopening shows the same window with it.
  EXPECT_EQ(Seq_Module::SeqFunUndo->size(), 1u);
  openFor(0);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Seq_Module::SeqFunUndo->size(), 1u);
}

}  // namespace

namespace {

TEST_F(SeqFunWindow, ListsAndArrowsAreDisabledWhileAChordIsWritten) {
  openFor(0);
  struct Watch : Engine::ParamOutput {
    SeqFun* w;
    std::vector<bool> seen;
    // Stands in for the engine output and records, at each NRPN sent, whether any list or the up
    // arrow was enabled.
    void Send_NRPN(int, int) override { seen.push_back(w->List1->isEnabled() || w->List2->isEnabled() || w->arrowUp->isEnabled()); }
  } out;
  out.w = w;
  Engine::setOutput(&out);
  w->List1_CellClick(5);
  ASSERT_EQ(out.seen.size(), 16u);
  for (bool e : out.seen) EXPECT_FALSE(e);
  // The controls are enabled again once all 16 steps of the chord have been sent.
  EXPECT_TRUE(w->List1->isEnabled());
}

}  // namespace
