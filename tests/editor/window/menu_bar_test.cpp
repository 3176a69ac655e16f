/*
 * Checks the menu bar that MenuEdit::existing() returns once the window opens against kBar, a
 * table of every menu in order with its object name and title, and of every item with its object
 * name, text, shortcut and Display index. The one test walks the bar's title actions, takes each
 * one's submenu and compares it item by item. An added, removed or reordered item therefore fails
 * with the menu and item named in the trace.
 */
#include <QAction>
#include <QMenu>

#include "editor/menu_edit.h"
#include "window_fixture.h"

namespace {

// One expected menu item. Separators are recognised only by a text of "-", so for them the name
// and index are checked but no text.
struct Entry {
  const char* name;
  const char* text;      // "-" for a separator
  const char* shortcut;  // in this platform's terms; "" for none
  // What MenuEdit::indexOf must return for the item: the percent for each DisplayM entry and -1
  // for every other item. All nine DisplayM entries share one object name and differ only here.
  int index = -1;        // the Display sizes only
};
struct Menu {
  const char* name;
  const char* title;
  std::vector<Entry> entries;
};

// The editor's menu bar as a musician reads it, menu by menu, item by item.
const std::vector<Menu> kBar = {
    {"FileMenu",
     "&File",
     {{"ProgramLoadSingleProgram", "Load Single Program", "Ctrl+0"},
      {"ProgramSaveSingleProgram", "Save Single Program", "Ctrl+S"},
      {"UntitledSeparator", "-", ""},
      {"FileProgramBanks", "Program Banks", "Ctrl+B"},
      {"FileVadovez08BankManagerLibrarian", "Doruz Bank Manager/Librarian", "Ctrl+L"},
      {"FilePhantomBanks", "Phantom Program Banks", "Ctrl+Alt+Shift+L"},
      {"UntitledMenu18", "-", ""},
      {"FilePreferences", "Preferences", "Ctrl+'"},
      {"UntitledSeparator4", "-", ""},
      {"FileQuit", "Quit", "Ctrl+Q"}}},
    {"EditMenu",
     "&Edit",
     {{"ToggleControls", "Sequencer/Controls     Home key", ""},
      {"UntitledSeparator0", "-", ""},
      {"meuCopyP", "Copy Program", "Ctrl+C"},
      {"EditPasteProgram", "Paste Program", "Ctrl+V"},
      {"ProgramWriteProgram", "Write Program", "Ctrl+W"},
      {"UntitledMenu17", "-", ""},
      {"meuRenP", "Rename Program", "Ctrl+N"},
      {"meuIniP", "Initialize Program", "Ctrl+I"}}},
    {"MIDImnu",
     "MIDI",
     {{"MIDIReceiveCurrentProgram", "Receive Current Program", "Ctrl+R"},
      {"MIDITransmitCurrentProgram", "Transmit Current Program", "Ctrl+T"},
      {"UntitledMenu14", "-", ""},
      {"mueMainSet", "Global Settings", "Ctrl+G"},
      {"UntitledMenu13", "-", ""},
      {"meuMIDISet", "MIDI Setup", "Ctrl+M"}}},
    {"OptionMenu",
     "Options",
     {{"OptionsProgramGenetics", "Program Genetics", "Ctrl+Shift+G"},
      {"OptionsMorpher", "Morpher", "Ctrl+Shift+M"},
      {"UntitledSeparator2", "-", ""},
      {"OptionsVPiano", "V-Piano", "Ctrl+P"}}},
    {"SnapShotMenu",
     "Snap Shots",
     {{"SnapShotAddSnapshot", "Add Snapshot", "Ctrl+A"},
      {"SnapShotViewSnapShots", "View Snap Shots", "Ctrl+Alt+Shift+A"}}},
    {"ModelMenu", "Model", {{"ModelDoruzDesktop", "Doruz Desktop", ""}, {"ModelDoruzKeyboard", "Doruz Keyboard", ""}}},
    {"DisplayMenu",
     "Display",
     {{"DisplayM", "50 %", "", 50},
      {"DisplayM", "60 %", "", 60},
      {"DisplayM", "75 %", "", 75},
      {"DisplayM", "80 %", "", 80},
      {"DisplayM", "90 %", "", 90},
      {"DisplayM", "100 %", "", 100},
      {"DisplayM", "110 %", "", 110},
      {"DisplayM", "125 %", "", 125},
      {"DisplayM", "150 %", "", 150}}},
    {"HelpMenu",
     "Help",
     {{"AppleAbout", "About", ""},
      {"HelpHelpOnLine", "Help On Line", ""},
      {"UntitledSeparator3", "-", ""},
      {"FileDoruzOSUpdate", "Doruz OS Update", ""}}},
};

TEST_F(EditorWindowTest, MenuBarHasEveryMenuItemTextAndShortcutInOrder) {
  open();
  const MenuEdit* bar = MenuEdit::existing();
  ASSERT_NE(bar, nullptr);
  const QList<QAction*> titles = bar->actions();
  // Each top-level action carries one menu, so the count of actions is the count of menus. A
  // missing menu stops the test here rather than shifting every later comparison.
  ASSERT_EQ(titles.size(), static_cast<qsizetype>(kBar.size()));
  for (size_t m = 0; m < kBar.size(); ++m) {
    const Menu& want = kBar[m];
    SCOPED_TRACE(want.name);
    QMenu* menu = titles[static_cast<qsizetype>(m)]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QString::fromLatin1(want.name));
    EXPECT_EQ(menu->title(), QString::fromLatin1(want.title));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(want.entries.size()));
    for (size_t i = 0; i < want.entries.size(); ++i) {
      const Entry& e = want.entries[i];
      const QAction* a = items[static_cast<qsizetype>(i)];
      SCOPED_TRACE(testing::Message() << "item " << i << " " << e.name);
      EXPECT_EQ(a->objectName(), QString::fromLatin1(e.name));
      // This is checked for separators too, which must also give -1.
      EXPECT_EQ(MenuEdit::indexOf(a), e.index);
      if (QLatin1String(e.text) == QLatin1String("-")) {
        EXPECT_TRUE(a->isSeparator());
        EXPECT_TRUE(a->shortcut().isEmpty());
        continue;
      }
      EXPECT_FALSE(a->isSeparator());
      EXPECT_EQ(a->text(), QString::fromUtf8(e.text));
      // Compared in PortableText so the expected strings read the same on every platform. An empty
      // string matches an item with no shortcut.
      EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(e.shortcut));
      // no item carries a check mark until the window sets the model's
      if (QLatin1String(want.name) != QLatin1String("ModelMenu")) {
        // The Model menu is skipped because which of its two items is checked depends on the model
        // the window opened with.
        EXPECT_FALSE(a->isChecked());
      }
    }
  }
}

}  // namespace
