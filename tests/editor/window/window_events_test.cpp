/*
 * Tests how the editor window reacts to activation, closing, the Model menu, keys and menu items
 * looked up by name, plus MenuEdit's translation of shortcuts. The fixture collects what is sent
 * to the instrument and the questions, messages, problems and quits the window produces.
 * EditX::hooks() is set to counting lambdas so the tests can see which pop-outs are put away.
 * Tests that loop delete the window at the end of each pass so the next open starts fresh.
 */
#include <QAction>
#include <QKeyEvent>
#include <fstream>

#include "core/files/settings_file.h"
#include "editor/menu_edit.h"
#include "editor/section/flash_ea.h"
#include "window_fixture.h"

namespace {

// The bytes each activation must send, compared whole.
const std::vector<uint8_t> kEditBufferRequest{0xF0, 0x01, 0x25, 0x06, 0xF7};

TEST_F(EditorWindowTest, EveryActivationAsksForTheEditBufferAfterItsDelay) {
  open();
  // Single-shot with a 100 ms interval: a request goes out only after the delay, and only once.
  EXPECT_TRUE(window->Timer1.isSingleShot());
  EXPECT_EQ(window->Timer1.interval(), 100);
  for (int activation = 1; activation <= 3; ++activation) {
    window->Event_Activate();
    // Right after Event_Activate, the count still equals the number of earlier activations.
    EXPECT_EQ(sentToInstrument().size(), static_cast<size_t>(activation - 1)) << "nothing goes out at once";
    ASSERT_TRUE(eventually([&] { return sentToInstrument().size() == static_cast<size_t>(activation); }));
    EXPECT_EQ(sentToInstrument().back(), kEditBufferRequest);
    // 150 ms is past the 100 ms interval, so a timer that repeated would already have sent a
    // second request.
    QTest::qWait(150);
    EXPECT_EQ(sentToInstrument().size(), static_cast<size_t>(activation)) << "one request per activation";
  }
}

TEST_F(EditorWindowTest, ActivationPutsAwayThePopOutsAndClearsTheirFlags) {
  open();
  int pickerClosed = 0, trackHidden = 0;
  EditX::hooks().closeNotePicker = [&] { ++pickerClosed; };
  EditX::hooks().hideSequencerPopOut = [&] { ++trackHidden; };
  // Shows the shared FlashEA and raises the flags the activation is expected to clear.
  FlashEA::shared()->ShowMe(2);
  ModuleNew::Win_FlashEA = 1;
  ModuleNew::Win_FlashSQ = 1;
  Declaration_Module::Win_split = 1;
  window->Event_Activate();
  EXPECT_FALSE(FlashEA::existing()->isVisible());
  EXPECT_EQ(pickerClosed, 1);
  EXPECT_EQ(trackHidden, 1);
  EXPECT_EQ(ModuleNew::Win_FlashEA, 0);
  EXPECT_EQ(ModuleNew::Win_FlashSQ, 0);

  // with the flags down nothing is put away
  Declaration_Module::Win_split = 0;
  // Win_split is down, and the first activation already cleared both flags, so neither hook may
  // run again.
  window->Event_Activate();
  EXPECT_EQ(pickerClosed, 1);
  EXPECT_EQ(trackHidden, 1);
}

TEST_F(EditorWindowTest, ClosingAsksBeforeTheProgramEnds) {
  struct Case {
    bool viaQuitItem;
    bool yes;
  };
  // Both ways to close, each answered Yes and then No.
  for (const Case& c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << (c.viaQuitItem ? "Quit item" : "close box") << (c.yes ? ", Yes" : ", No"));
    open();
    answerYes = c.yes;
    questions.clear();
    quits = 0;
    if (c.viaQuitItem) window->menuItem("FileQuit")->trigger();
    else window->close();
    // Both ways of closing ask the same single question.
    EXPECT_EQ(questions, std::vector<QString>{"Are you sure you want to exit?"});
    EXPECT_EQ(quits, c.yes ? 1 : 0);
    // Answering No keeps the window open, and nothing quits.
    EXPECT_EQ(window->isVisible(), !c.yes);
    // Deleted by hand so the next case's open starts fresh.
    delete window;
  }
}

// Returns the line at the Model index of the settings file in folder. It returns an empty string
// if the file is missing or has fewer lines.
std::string modelLine(const std::string& folder) {
  std::ifstream in(folder + SettingsFile::FileName);
  std::string line, last;
  for (int i = 0; std::getline(in, line); ++i)
    if (i == static_cast<int>(SettingsFile::Line::Model)) last = line;
  return last;
}

TEST_F(EditorWindowTest, ModelChangeStoresTheModelAndQuitsWithoutTheExitQuestion) {
  struct Case {
    int running;
    const char* item;
    int chosen;
  };
  const Case cases[] = {{37, "ModelDoruzKeyboard", 39}, {37, "ModelDoruzDesktop", 37}, {39, "ModelDoruzDesktop", 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    open(c.running);
    quits = 0;
    messages.clear();
    questions.clear();
    int modelWhileTelling = 0;
    EditX::hooks().inform = [&](const QString& text) {
      messages.push_back(text);
      // Records the model in force when the restart message is shown.
      modelWhileTelling = ModuleNew::DORUZ_MODEL;
    };
    window->menuItem(c.item)->trigger();
    // The stored line holds the chosen number, even when it equals the running model.
    EXPECT_EQ(modelLine(Declarations::App_App_Path), std::to_string(c.chosen));
    EXPECT_EQ(messages, std::vector<QString>{"Please restart the Corvanta."});
    EXPECT_EQ(modelWhileTelling, c.running) << "the running program keeps its model until it ends";
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(problems.empty());
    // what shut-down writes again is the new model
    EXPECT_EQ(ModuleNew::DORUZ_MODEL, c.chosen);
    // QHEAD's third byte follows the chosen model.
    EXPECT_EQ(Declarations::QHEAD, (std::vector<uint8_t>{0xF0, 0x01, static_cast<uint8_t>(c.chosen)}));
    delete window;
  }
}

TEST_F(EditorWindowTest, AModelThatCannotBeStoredIsReportedAndNothingQuits) {
  open(ModuleNew::DesktopModel);
  // a folder that is a file: no settings file can be written there
  const std::string blocked = dataDir.path().toStdString() + "/blocked";
  // A plain file at blocked makes "blocked/" unusable as a folder, so writing the settings file
  // fails.
  std::ofstream(blocked) << "x";
  Declarations::App_App_Path = blocked + "/";
  window->menuItem("ModelDoruzKeyboard")->trigger();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("model could not be changed"), std::string::npos) << problems[0];
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(messages.empty());
  // On failure nothing changes: the model, QHEAD and the check marks stay as opened.
  EXPECT_EQ(ModuleNew::DORUZ_MODEL, ModuleNew::DesktopModel);
  EXPECT_EQ(Declarations::QHEAD, (std::vector<uint8_t>{0xF0, 0x01, 0x25}));
  EXPECT_TRUE(window->menuItem("ModelDoruzDesktop")->isChecked());
  EXPECT_FALSE(window->menuItem("ModelDoruzKeyboard")->isChecked());
}

TEST_F(EditorWindowTest, TheActiveModelCarriesTheCheckMark) {
  // Model 0 gives neither item a check mark.
  for (const auto& [model, desktop, keyboard] : {std::tuple{37, true, false}, {39, false, true}, {0, false, false}}) {
    open(model);
    EXPECT_EQ(window->menuItem("ModelDoruzDesktop")->isChecked(), desktop) << model;
    EXPECT_EQ(window->menuItem("ModelDoruzKeyboard")->isChecked(), keyboard) << model;
    // and Global Settings waits for a known model
    installRecordingActions();
    EXPECT_EQ(window->menuItem("mueMainSet")->isEnabled(), model != 0);
    delete window;
  }
}

TEST_F(EditorWindowTest, KeysSwitchPagesByCodeAndPlayThePianoByText) {
  open();
  std::vector<QString> played;
  FlashEA::notePlayer() = [&](const QString& key) { played.push_back(key); };
  struct Case {
    int key;
    QString text;
    int pageAfter;
    std::vector<QString> played;
  };
  // The last case gives Home a non-empty text, showing the page switch goes by key code. Left and
  // Shift have no text and play nothing.
  const Case cases[] = {
      {Qt::Key_Home, "", 1, {}},       {Qt::Key_Home, "", 0, {}},        {Qt::Key_Z, "z", 0, {"z"}},
      {Qt::Key_Left, "", 0, {}},       {Qt::Key_Shift, "", 0, {}},       {Qt::Key_Space, " ", 0, {" "}},
      {Qt::Key_Home, "\x01", 1, {}},
  };
  for (const Case& c : cases) {
    played.clear();
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
    QCoreApplication::sendEvent(window, &press);
    EXPECT_FALSE(press.isAccepted()) << "a key is never reported as handled";
    EXPECT_EQ(window->Panel_Mode, c.pageAfter) << c.key;
    EXPECT_EQ(played, c.played) << c.key;
  }
  FlashEA::notePlayer() = nullptr;
}

TEST_F(EditorWindowTest, MenuItemsBindByNameWhateverTheCase) {
  open();
  installRecordingActions();
  // Names in any letter case must bind to the same actions.
  const std::pair<const char*, Action> names[] = {
      {"midireceivecurrentprogram", Action::Receive}, {"OPTIONSMORPHER", Action::Morpher},
      {"snapshotAddSnapshot", Action::AddSnapshot},   {"FilePreferences", Action::Preferences}};
  for (const auto& [name, action] : names) {
    ran.clear();
    EXPECT_TRUE(window->runMenuItem(name)) << name;
    EXPECT_EQ(ran, (std::vector<std::pair<Action, int>>{{action, 0}})) << name;
  }
  // ToggleControls switches the page itself instead of recording an action.
  EXPECT_TRUE(window->runMenuItem("togglecontrols"));
  EXPECT_EQ(window->Panel_Mode, 1);
  EXPECT_FALSE(window->runMenuItem("LayerCopyLayer")) << "no such item, no handler";
  // Separators have names but no handler.
  EXPECT_FALSE(window->runMenuItem("UntitledSeparator"));
}

TEST_F(EditorWindowTest, EveryMenuItemHasAHandlerAndWaitsForItsWindow) {
  open();
  const MenuEdit* bar = MenuEdit::existing();
  ASSERT_NE(bar, nullptr);
  // What exists now, before any later window: these and nothing else.
  const QStringList readyNow = {"FileQuit",         "ToggleControls",     "MIDIReceiveCurrentProgram",
                                "MIDITransmitCurrentProgram", "ModelDoruzDesktop", "ModelDoruzKeyboard",
                                "DisplayM",         "HelpHelpOnLine"};
  int commands = 0;
  for (QAction* item : bar->items()) {
    if (item->isSeparator()) continue;
    ++commands;
    EXPECT_EQ(item->menuRole(), QAction::NoRole) << item->objectName().toStdString();
    // Before installRecordingActions, only the readyNow items are enabled.
    EXPECT_EQ(item->isEnabled(), readyNow.contains(item->objectName())) << item->objectName().toStdString();
    // the browser and the quit are not run here
    if (item->objectName() == "HelpHelpOnLine" || item->objectName() == "FileQuit") continue;
    // runMenuItem must return true exactly when the item is enabled, so disabled items are
    // refused.
    EXPECT_EQ(window->runMenuItem(item->objectName(), MenuEdit::indexOf(item)), item->isEnabled())
        << item->objectName().toStdString();
    // Switches back so an item that changed the page does not affect the next one.
    if (window->Panel_Mode == 1) window->SwitchPanels();
  }
  // The 27 are the non-separator items per menu: 7 File + 6 Edit + 4 MIDI + 3 Options + 2 Snap
  // Shots + 2 Model + 3 Help.
  EXPECT_EQ(commands, 36);  // 27 named commands and the nine Display sizes
  installRecordingActions();
  for (QAction* item : bar->items()) {
    if (item->isSeparator()) continue;
    // Once the recording actions are installed, every item is enabled.
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  }
}

TEST(MenuShortcut, HomePlatformShortcutsBecomeThisPlatformsKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"Cmd+0", "Ctrl+0"},          {"Cmd+S", "Ctrl+S"}, {"Cmd+'", "Ctrl+'"}, {"Cmd+Shift+G", "Ctrl+Shift+G"},
      {"Cmd+Shift+Option+L", "Ctrl+Alt+Shift+L"}, {"Cmd+Option+G", "Ctrl+Alt+G"}, {"", ""}};
  // Cmd becomes Ctrl, Option becomes Alt, and an empty shortcut stays empty. The values are
  // compared as key sequences, so the order of modifiers does not matter.
  for (const auto& [home, here] : cases)
    EXPECT_EQ(MenuEdit::shortcut(home), QKeySequence(QString(here), QKeySequence::PortableText)) << home;
  // Guards against the digit 0 being read as the letter O.
  EXPECT_NE(MenuEdit::shortcut("Cmd+0"), QKeySequence("Ctrl+O"));
}

}  // namespace
