/*
 * Drives the sequencer panel with mouse presses, drags, the wheel and context clicks, and checks
 * the NRPNs sent, the edit buffer bytes and the panel's state. SetUp installs AnsweringMenus as
 * the presenter for value popups, so menus return a scripted answer and record what they offered
 * and where. The at helper turns a track, step and value into panel coordinates at scale 1, and
 * drag builds one press, move and release gesture from those points. Step k of track t is data
 * byte and NRPN 120 + 16t + k.
 */
#include "sequencer_fixture.h"

#include "core/state/declaration_module.h"
#include "sequencer/flash_sq.h"

namespace {

class SeqMouse : public SequencerTest {
 protected:
  AnsweringMenus menus;
  void SetUp() override {
    start();
    ValuePopup::setPresenter(&menus);
  }
  // Panel coordinates of step k of track t, at the height that sets value v (scale 1).
  static QPoint at(int t, int k, int v) { return {137 + 28 * k + 14, 2 + 165 * t + 143 - v}; }
  // The press lands on the first step at value 60; the drag then passes through every listed
  // point, the first included, and the release comes at the last one. The list must not be empty.
  void drag(int t, std::initializer_list<std::pair<int, int>> stepsAndValues) {
    auto it = stepsAndValues.begin();
    const QPoint press = at(t, it->first, 60);
    ASSERT_TRUE(panel->Event_MouseDown(press.x(), press.y()));
    QPoint last = press;
    for (auto [k, v] : stepsAndValues) {
      last = at(t, k, v);
      panel->Event_MouseDrag(last.x(), last.y());
    }
    panel->Event_MouseUp(last.x(), last.y());
  }
};

TEST_F(SeqMouse, DrawModeMenuOffersSlidersAndPenAndSetsAllFourTracks) {
  FlashSQ::shared();  // the detached panel exists beside the editor's
  // Answer 1 picks "Pen", the second item offered.
  menus.answer = 1;
  panel->SelectPenMode(300, 40);
  EXPECT_EQ(menus.shown, (std::vector<std::string>{"Sliders=0", "Pen=1"}));
  EXPECT_EQ(menus.at, QPoint(300, 40));
  ASSERT_TRUE(Declaration_Module::BaseMenu);
  EXPECT_EQ(Declaration_Module::BaseMenu->children.size(), 2u);
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(panel->track(t).DrawMode, 1);
    EXPECT_EQ(FlashSQ::shared()->SQ->track(t).DrawMode, 0) << "the detached window stays in Sliders";
  }
  const auto firstRoot = Declaration_Module::BaseMenu;
  // -1 acts as a dismissed menu.
  menus.answer = -1;
  panel->SelectPenMode(300, 40);
  EXPECT_NE(Declaration_Module::BaseMenu, firstRoot) << "a new root each time";
  EXPECT_EQ(panel->track(0).DrawMode, 1) << "a dismissed menu changes nothing";
  menus.answer = 0;
  panel->SelectPenMode(300, 40);
  EXPECT_EQ(panel->track(3).DrawMode, 0);
}

TEST_F(SeqMouse, SlidersEditThePressedStepOnly) {
  // In slider mode every move edits step 3, the pressed step, as NRPN 123, although the pointer
  // crosses steps 6 and 10.
  drag(0, {{3, 100}, {6, 90}, {10, 80}});
  EXPECT_EQ(nrpns(), (Pairs{{123, 100}, {123, 90}, {123, 80}}));
  EXPECT_EQ(editByte(123), 80);
  EXPECT_EQ(editByte(130), 0);
  expectPanelShowsEdit();
}

TEST_F(SeqMouse, PenEditsEachStepPassedOver) {
  menus.answer = 1;
  panel->SelectPenMode(0, 0);
  // In pen mode each step passed over is sent: track 1, step 3 is 120 + 16 + 3 = 139.
  drag(1, {{3, 100}, {4, 90}, {5, 80}, {6, 70}});
  EXPECT_EQ(nrpns(), (Pairs{{139, 100}, {140, 90}, {141, 80}, {142, 70}}));
  expectPanelShowsEdit();
}

TEST_F(SeqMouse, ADragThatLeavesItsTrackStaysWithIt) {
  panel->Seq_SetValue(2, 50, true);
  backend.clearSent();
  const QPoint press = at(0, 2, 60);
  ASSERT_TRUE(panel->Event_MouseDown(press.x(), press.y()));
  // The pointer goes far below track 0; the value clamps to 0 and stays on step 2 of track 0 (NRPN
  // 122).
  panel->Event_MouseDrag(press.x(), 2 + 165 * 2 + 80);  // far below, over track 3
  panel->Event_MouseUp(press.x(), 2 + 165 * 2 + 80);
  EXPECT_EQ(nrpns(), (Pairs{{122, 0}})) << "track 1's step, at the bottom of its range";
  EXPECT_EQ(panel->CurControl, 1000);
}

TEST_F(SeqMouse, PressesThatTakeNoDrag) {
  const QelVirCont& box = panel->ParV[5];  // clock divide value box
  // A press 20 pixels into the value box, past its top 18, starts no drag.
  EXPECT_FALSE(panel->Event_MouseDown(box.Left + 5, box.Top + 20)) << "below the top 18 pixels";
  const QelVirCont& on = panel->ParV[7];
  Declaration_Module::EVL_EDIT->setByte(100, 0);
  EXPECT_FALSE(panel->Event_MouseDown(on.Left + 5, on.Top + 5)) << "the switch flips on the press";
  // With byte 100 at 0, pressing switch 7 sends NRPN 100 = 0 and then 101 = 1.
  EXPECT_EQ(nrpns(), (Pairs{{100, 0}, {101, 1}})) << "the arpeggiator goes off first";
  EXPECT_FALSE(panel->Event_MouseDown(700, 600)) << "nothing there";
  EXPECT_EQ(panel->CurControl, 7);
}

TEST_F(SeqMouse, WheelMovesTheStepOrControlUnderThePointer) {
  const QPoint step = at(2, 5, 60);
  // Step 5 of track 2 is global step 37, so one notch up sends NRPN 157 = 1.
  EXPECT_FALSE(panel->Event_MouseWheel(step.x(), step.y(), 0, 1));
  EXPECT_FALSE(panel->Event_MouseWheel(step.x(), step.y(), 5, 0)) << "horizontal scrolling changes nothing";
  const QelVirCont& tempo = panel->ParV[4];
  panel->Par_SetValue(4, 120, false);
  // One notch down on the tempo knob moves 120 to 119, sent as NRPN 91.
  panel->Event_MouseWheel(tempo.Left + 10, tempo.Top + 10, 0, -1);
  EXPECT_EQ(nrpns(), (Pairs{{157, 1}, {91, 119}}));
}

TEST_F(SeqMouse, ContextClickOpensTheTrackInTheDetachedWindow) {
  panel->CurControl = 1002;
  Declaration_Module::EVL_EDIT->setByte(140, 77);
  // y 200 lies in the second track's row, which starts at 167; the third argument makes this the
  // context click.
  EXPECT_FALSE(panel->Event_MouseDown(100, 200, true));
  ASSERT_TRUE(FlashSQ::existing());
  FlashSQ* w = FlashSQ::existing();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "SEQUENCER 2");
  EXPECT_EQ(w->size(), QSize(612, 165));
  EXPECT_EQ(w->SQ->pos(), QPoint(-7, -166));
  EXPECT_EQ(w->SQ->track(1).xValue[4], 77) << "filled from the edit program";
  EXPECT_EQ(panel->CurControl, 1002);
  w->hide();
  // y 160 falls in the gap between the first and second rows, so the hidden window is not shown
  // again.
  EXPECT_FALSE(panel->Event_MouseDown(100, 160, true)) << "between two rows";
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(wire().empty());
}

TEST_F(SeqMouse, CaptionOfANoteTrackOpensTheNotePickerForThatStep) {
  std::vector<int> opened;
  SequencerLinks::showStepNotePicker = [&](int p) { opened.push_back(p); };
  panel->Par_SetValue(2, 1, true);  // track 3 plays Osc 1 Freq: note names
  // The caption row of step 6 on track 2 is 155 below the track's top.
  const QPoint caption(137 + 28 * 6 + 14, 2 + 165 * 2 + 155);
  ASSERT_TRUE(panel->Event_MouseDown(caption.x(), caption.y()));
  panel->Event_MouseUp(caption.x(), caption.y());
  // The picker is given the data index 120 + 32 + 6 = 158.
  EXPECT_EQ(opened, (std::vector<int>{158}));
  // the picker answers through the panel: 2 x the key, sent
  panel->Seq_SetValue(158 - 120, 2 * 60, true);
  EXPECT_EQ(editByte(158), 120);
  SequencerLinks::showStepNotePicker = nullptr;
  panel->Event_MouseDown(caption.x(), caption.y());
  panel->Event_MouseUp(caption.x(), caption.y());  // no picker installed: nothing happens
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
