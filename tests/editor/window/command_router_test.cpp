/*
 * Tests the editor window's command routing. SendCommandMessage turns a command code and its
 * sender into exactly one EditorActions action with an argument, while codes with no case change
 * nothing. Page commands force their page, link commands set the sync flags and the editor's LEDs,
 * and real clicks report the toolbar as sender. Toolbar buttons are enabled only while their
 * action is installed, and the draw mode opens under its button.
 */
#include <QTest>

#include "controls/qel_but.h"
#include "controls/qel_led.h"
#include "core/engine/engine_state.h"
#include "editor/sequencer_page.h"
#include "window_fixture.h"

namespace {

using Action = EditorActions::Action;
using Sender = ModuleNew::CommandSender;

// One row gives the code, who sends it, and the action and argument expected to run.
struct RoutedCase {
  int command;
  Sender from;
  Action action;
  int argument;
};

// Code 503 opens Genetics from the toolbar but track 4's step editor from a control. Codes such as
// 303, 403 and 502 carry their offset from the base code as the argument, for example 303 - 300 =
// 3.
const RoutedCase kRouted[] = {
    {71, Sender::Toolbar, Action::Receive, 0},       {70, Sender::Toolbar, Action::Send, 0},
    {800, Sender::Toolbar, Action::AddSnapshot, 0},  {104, Sender::Toolbar, Action::Write, 0},
    {503, Sender::Toolbar, Action::Genetics, 0},     {503, Sender::Control, Action::SeqStepEditor, 3},
    {106, Sender::Toolbar, Action::Global, 0},       {505, Sender::Toolbar, Action::Morpher, 0},
    {200, Sender::Control, Action::Piano, 0},        {508, Sender::Control, Action::PhantomBanks, 0},
    {99, Sender::Toolbar, Action::Banks, 0},         {300, Sender::Control, Action::SeqFunctions, 0},
    {303, Sender::Control, Action::SeqFunctions, 3}, {500, Sender::Control, Action::SeqStepEditor, 0},
    {502, Sender::Control, Action::SeqStepEditor, 2}, {400, Sender::Control, Action::SeqReset, 0},
    {403, Sender::Control, Action::SeqReset, 3},     {700, Sender::Toolbar, Action::SeqTemplates, 0},
};

TEST_F(EditorWindowTest, EveryCommandCodeReachesItsActionOnce) {
  open();
  installRecordingActions();
  for (const RoutedCase& c : kRouted) {
    // Clearing ran before each case makes the check demand exactly one run, so a double dispatch
    // fails.
    ran.clear();
    ModuleNew::SendCommandMessage(7, c.command, 3, 4, c.from);
    EXPECT_EQ(ran, (std::vector<std::pair<Action, int>>{{c.action, c.argument}})) << "command " << c.command;
  }
  EXPECT_EQ(window->Panel_Mode, 0) << "no routed action may switch the page";
}

TEST_F(EditorWindowTest, CodesWithoutCaseAndStatusClicksChangeNothing) {
  open();
  installRecordingActions();
  // These codes have no case; 501 + 1000 = 1501 lies outside the 500 range. The status change
  // message must not start anything either.
  for (int command : {0, 76, 1, 501 + 1000, -98}) ModuleNew::SendCommandMessage(0, command, 0, 1);
  ModuleNew::SendChangeMessage(0, 30, 5, 5);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(window->Panel_Mode, 0);
  EXPECT_FALSE(ModuleNew::SYNCosc || ModuleNew::SYNCenv);
}

TEST_F(EditorWindowTest, PageCommandsForceTheirPageEvenWhenItIsShown) {
  open();
  struct Step {
    int command;
    int page;
    const char* caption;
    int nextCommand;
  };
  // Each command is sent twice, so forcing a page that is already shown must leave it in place.
  // Button 5 then shows the other page's caption and code, for example 98 gives "Program" and next
  // command 97.
  const Step steps[] = {{98, 1, "Program", 97}, {98, 1, "Program", 97}, {97, 0, "Sequencer", 98}, {97, 0, "Sequencer", 98}};
  for (const Step& s : steps) {
    ModuleNew::SendCommandMessage(5, s.command, 0, 0, Sender::Toolbar);
    EXPECT_EQ(window->Panel_Mode, s.page) << s.command;
    EXPECT_EQ(window->TBar[5]->Caption, QString(s.caption));
    EXPECT_EQ(window->TBar[5]->CommandFlag, s.nextCommand);
  }
}

TEST_F(EditorWindowTest, LinkSwitchesSetLinkingAndTheEditorsLed) {
  open();
  struct Case {
    int command, y;
    bool osc, env;
    int ledO, ledE;
  };
  // Code 600 sets oscillator linking and 601 envelope linking to y, each leaving the other flag
  // alone; the LEDs mirror both.
  const Case cases[] = {{600, 1, true, false, 1, 0}, {601, 1, true, true, 1, 1}, {600, 0, false, true, 0, 1}, {601, 0, false, false, 0, 0}};
  for (const Case& c : cases) {
    // from the section window's own switch, which shares the code
    ModuleNew::SendCommandMessage(0, c.command, 0, c.y);
    EXPECT_EQ(ModuleNew::SYNCosc, c.osc) << c.command << "/" << c.y;
    EXPECT_EQ(ModuleNew::SYNCenv, c.env);
    EXPECT_EQ(window->EA->ParSyncO->xValue, c.ledO);
    EXPECT_EQ(window->EA->ParSyncE->xValue, c.ledE);
  }
}

// Clicks on the real buttons: the toolbar reports itself, so Genetics opens
// Genetics, while any other button with 503 (the sequencer's fourth Edit)
// opens track 4's step editor.
TEST_F(EditorWindowTest, ClickedToolbarButtonsReachTheirActions) {
  open();
  installRecordingActions();
  const std::pair<int, Action> buttons[] = {{0, Action::Receive}, {1, Action::Send},     {2, Action::AddSnapshot},
                                            {3, Action::Write},   {4, Action::Banks},    {6, Action::Global},
                                            {7, Action::Morpher}, {8, Action::Genetics}};
  for (const auto& [index, action] : buttons) {
    ran.clear();
    QelBut* b = window->TBar[static_cast<size_t>(index)];
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    EXPECT_EQ(ran, (std::vector<std::pair<Action, int>>{{action, 0}})) << "TBar(" << index << ")";
  }

  ran.clear();
  // This button uses 503 but is not in the toolbar, so it must open the step editor for track 4
  // (argument 3), not Genetics.
  QelBut editFour(window->content());
  editFour.SetMe("Edit", 503, Qt::black, Qt::black, Qt::white, Qt::black, Qt::black, 0);
  editFour.setBounds(0, 300, 40, 15);
  QTest::mouseClick(&editFour, Qt::LeftButton, {}, QPoint(20, 7));
  EXPECT_EQ(ran, (std::vector<std::pair<Action, int>>{{Action::SeqStepEditor, 3}}));

  ran.clear();
  QelBut* genetics = window->TBar[8];
  QTest::mousePress(genetics, Qt::LeftButton, {}, QPoint(5, 5));
  // Releasing outside the button is not a click, so nothing runs.
  QTest::mouseRelease(genetics, Qt::LeftButton, {}, QPoint(genetics->width() + 5, 5));
  EXPECT_TRUE(ran.empty()) << "a release outside the button sends nothing";
  // and the next command from elsewhere is not taken for a toolbar click
  QTest::mouseClick(&editFour, Qt::LeftButton, {}, QPoint(20, 7));
  EXPECT_EQ(ran, (std::vector<std::pair<Action, int>>{{Action::SeqStepEditor, 3}}));
}

TEST_F(EditorWindowTest, ToolbarButtonsOfMissingWindowsAreDisabledAndDoNothing) {
  open();  // only what exists now: receive, send, the page switch
  struct Case {
    int index;
    bool enabled;
  };
  // With no actions installed, only receive, send and the page switch (index 5) are enabled.
  const Case cases[] = {{0, true}, {1, true},  {2, false}, {3, false}, {4, false}, {5, true},
                        {6, false}, {7, false}, {8, false}, {9, false}, {10, false}};
  for (const Case& c : cases) EXPECT_EQ(window->TBar[static_cast<size_t>(c.index)]->isEnabled(), c.enabled) << c.index;

  QelBut* genetics = window->TBar[8];
  QTest::mouseClick(genetics, Qt::LeftButton, {}, QPoint(10, 5));
  // run reports false when no action is installed for Genetics.
  EXPECT_FALSE(EditorActions::run(Action::Genetics));

  // a window that arrives later enables its button at once
  EditorActions::install(Action::Genetics, [this](int arg) { ran.emplace_back(Action::Genetics, arg); });
  EXPECT_TRUE(genetics->isEnabled());
  EXPECT_TRUE(window->menuItem("OptionsProgramGenetics")->isEnabled());
  QTest::mouseClick(genetics, Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_EQ(ran, (std::vector<std::pair<Action, int>>{{Action::Genetics, 0}}));

  installRecordingActions();
  for (int i = 2; i <= 8; ++i) EXPECT_TRUE(window->TBar[static_cast<size_t>(i)]->isEnabled()) << i;
  // the draw modes belong to the sequencer panel, which the plain page lacks
  EXPECT_FALSE(window->TBar[10]->isEnabled());
}

TEST_F(EditorWindowTest, DrawModeOpensUnderItsButtonOnASequencerThatHasModes) {
  // The page claims draw modes and records where SelectPenMode was asked to open.
  struct ModalPage : SequencerPage {
    using SequencerPage::SequencerPage;
    bool hasDrawModes() const override { return true; }
    void SelectPenMode(int x, int y) override { at = {x, y}; }
    QPoint at{-1, -1};
  };
  ModalPage* page = nullptr;
  // The factory must be set before open so the window builds this page, and cleared after so later
  // tests get the default.
  sequencerPageFactory() = [&page](QWidget* parent) { return page = new ModalPage(parent); };
  open();
  sequencerPageFactory() = nullptr;
  // The 999 coordinates are ignored; the mode opens at the button's bottom-left corner in global
  // coordinates.
  ModuleNew::SendCommandMessage(10, 74, 999, 999, Sender::Toolbar);
  const QelBut* b = window->TBar[10];
  EXPECT_EQ(page->at, b->mapToGlobal(QPoint(0, b->height())));
}

}  // namespace
