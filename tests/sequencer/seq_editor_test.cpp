/*
 * Runs the real editor window with its sequencer page. open() starts the engine for a model,
 * routes value menus to a scripted presenter and replaces dialog and quit hooks with answers that
 * never block. It then checks that the page's panel is the sequencer's main panel. The tests cover
 * scaling, filling the panel from the program, the Draw Mode menu and how switching pages or
 * activating the editor affects the sequencer's other windows.
 */
#include "sequencer_fixture.h"

#include "editor/edit_x.h"
#include "editor/editor_actions.h"
#include "editor/page_scaling.h"
#include "sequencer/flash_sq.h"
#include "sequencer/seq_fun.h"

namespace {

// The editor window with the real Sequencer page.
class SequencerPageTest : public SequencerTest {
 protected:
  EditX* window = nullptr;
  SeqAE* sq = nullptr;
  AnsweringMenus menus;

  void open(int model = DK) {
    start(model, false);
    ValuePopup::setPresenter(&menus);
    // Every yes/no question is answered yes, and information or quit requests do nothing.
    EditX::hooks().askYesNo = [](const QString&) { return true; };
    EditX::hooks().inform = [](const QString&) {};
    EditX::hooks().quit = [] {};
    window = EditX::shared();
    sq = dynamic_cast<SeqAE*>(window->SQ);
    ASSERT_NE(sq, nullptr) << "the page is the sequencer panel";
    ASSERT_EQ(SequencerLinks::mainPanel(), sq);
    backend.clearSent();
  }
  void TearDown() override {
    delete EditX::existing();
    SequencerTest::TearDown();
  }
  void showSequencerPage() {
    // Panel_Mode 0 means the other page is shown, so one switch brings up the sequencer.
    if (window->Panel_Mode == 0) window->SwitchPanels();
  }
};

TEST_F(SequencerPageTest, SequencerPageShowsThePanelAtTheWindowsScale) {
  open();
  showSequencerPage();
  EXPECT_TRUE(sq->isVisible());
  EXPECT_EQ(sq->geometry(), QRect(0, 20, 1150, 670));
  EXPECT_EQ(sq->ScaleWN, 1.0f);
  ModuleNew::ScaleALL(575);
  EXPECT_EQ(sq->ScaleWN, 0.5f);
  // Scaling the window to width 575 halves the panel: 1150 x 670 becomes 575 x 335 below the
  // 20-pixel offset.
  EXPECT_EQ(sq->geometry(), QRect(0, 20, 575, 335));
  EXPECT_EQ(sq->track(0).Left, 68);
  EXPECT_EQ(sq->track(3).Top, 248);
  EXPECT_TRUE(window->TBar[9]->isVisible());
  EXPECT_TRUE(window->TBar[9]->isEnabled()) << "Seq Tmpl";
  EXPECT_TRUE(window->TBar[10]->isEnabled()) << "Draw Mode";
}

TEST_F(SequencerPageTest, TheProgramDisplayFillsThePanelWithoutSending) {
  for (int model : {DK, KB}) {
    open(model);
    // The model decides which program byte holds the destination of track index 2; 160 is step 8
    // of that track (152 + 8).
    const int destination = model == DK ? 103 : 109;
    Declaration_Module::EVL_EDIT->setByte(static_cast<size_t>(destination), 2);  // track 3: Osc 2 Freq
    Declaration_Module::EVL_EDIT->setByte(160, 120);
    Declaration_Module::EVL_EDIT->Display(false);
    EXPECT_TRUE(sq->KeyMode(2));
    EXPECT_EQ(sq->ParV[2].xValue, 2);
    EXPECT_EQ(sq->track(2).xValue[8], 120);
    EXPECT_TRUE(wire().empty());
    // Each model needs a fresh window and engine, so the fixture is torn down at the end of each
    // pass.
    TearDown();
  }
}

TEST_F(SequencerPageTest, DrawModeButtonOpensTheMenuBelowItself) {
  open();
  showSequencerPage();
  menus.answer = 1;
  ModuleNew::SendCommandMessage(10, 74, 0, 0, ModuleNew::CommandSender::Toolbar);
  const ToolbarButton* b = window->TBar[10];
  // The menu opens at the button's bottom-left corner in screen coordinates, and answer 1 sets
  // every track's draw mode.
  EXPECT_EQ(menus.at, b->mapToGlobal(QPoint(0, b->height())));
  for (int t = 0; t < 4; ++t) EXPECT_EQ(sq->track(t).DrawMode, 1);
}

TEST_F(SequencerPageTest, LeavingThePageClearsTheMarksAndHidesTheFunctions) {
  open();
  showSequencerPage();
  // Command 301 opens the Functions window for track index 1, and its activation marks that
  // track's steps.
  ModuleNew::SendCommandMessage(1, 301, 0, 0);
  SeqFun* functions = SeqFun::existing();
  ASSERT_TRUE(functions);
  functions->Event_Activate();
  EXPECT_TRUE(sq->track(1).Selected[0]);
  window->SwitchPanels();
  EXPECT_FALSE(sq->track(1).Selected[0]);
  EXPECT_FALSE(functions->isVisible());
}

TEST_F(SequencerPageTest, ActivatingTheEditorHidesTheDetachedWindow) {
  open();
  showSequencerPage();
  sq->FlashMe(2);
  FlashSQ* detached = FlashSQ::existing();
  ASSERT_TRUE(detached);
  detached->Event_Activate();
  window->Event_Activate();
  // The editor's activation hides the detached window and clears its open flag.
  EXPECT_FALSE(detached->isVisible());
  EXPECT_EQ(ModuleNew::Win_FlashSQ, 0);
}

TEST_F(SequencerPageTest, SequencerCommandsAreAvailable) {
  open();
  for (auto a : {EditorActions::Action::SeqFunctions, EditorActions::Action::SeqStepEditor,
                 EditorActions::Action::SeqReset, EditorActions::Action::SeqTemplates})
    EXPECT_TRUE(EditorActions::available(a));
}

}  // namespace
