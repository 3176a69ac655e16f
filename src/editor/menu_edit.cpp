/*
 * Builds the editor's menu bar once, as a lazily created shared object, and finds its items by
 * name. The constructor adds the eight menus in bar order. Each item carries an object name, and
 * addItem stores an integer in the action's data: -1 by default, the percentage for the Display
 * items. item() and indexOf() read those names and numbers back, so the window can bind its
 * handlers and tell the same-named Display entries apart.
 */
#include "editor/menu_edit.h"

#include <QAction>
#include <QMenu>

QPointer<MenuEdit>& MenuEdit::instance() {
  // A QPointer: when the owning window deletes the bar, this turns null and shared() builds a
  // fresh bar instead of returning a dangling one.
  static QPointer<MenuEdit> bar;
  return bar;
}

MenuEdit* MenuEdit::shared() {
  if (!instance()) instance() = new MenuEdit;
  return instance();
}

// Never builds a bar; it answers nullptr while none exists.
MenuEdit* MenuEdit::existing() { return instance().data(); }

MenuEdit::MenuEdit() {
  setObjectName(QStringLiteral("MenuEdit"));
  Untitled1();
  Untitled2();
  Untitled3();
  Untitled4();
  Untitled5();
  Untitled6();
  Untitled7();
  Untitled8();
}

// Every item gets a data value, so indexOf converts successfully for each item; an ordinary item
// reads back as -1.
QAction* MenuEdit::addItem(QMenu* menu, const char* name, const char* text, const char* shortcut, int index) {
  QAction* a = NamedMenuBar::addItem(menu, name, text, shortcut);
  a->setData(index);
  return a;
}

void MenuEdit::Untitled1() {
  QMenu* m = addTitle("FileMenu", "&File");
  addItem(m, "ProgramLoadSingleProgram", "Load Single Program", "Cmd+0");
  addItem(m, "ProgramSaveSingleProgram", "Save Single Program", "Cmd+S");
  // A text of "-" goes through addItem like any other item, and each separator keeps its own name,
  // so a name lookup can still reach it.
  addItem(m, "UntitledSeparator", "-");
  addItem(m, "FileProgramBanks", "Program Banks", "Cmd+B");
  addItem(m, "FileVadovez08BankManagerLibrarian", "Doruz Bank Manager/Librarian", "Cmd+L");
  addItem(m, "FilePhantomBanks", "Phantom Program Banks", "Cmd+Shift+Option+L");
  addItem(m, "UntitledMenu18", "-");
  addItem(m, "FilePreferences", "Preferences", "Cmd+'");
  addItem(m, "UntitledSeparator4", "-");
  addItem(m, "FileQuit", "Quit", "Cmd+Q");
}

void MenuEdit::Untitled2() {
  QMenu* m = addTitle("EditMenu", "&Edit");
  // The text names the Home key, but this item is added with no shortcut.
  addItem(m, "ToggleControls", "Sequencer/Controls     Home key");
  addItem(m, "UntitledSeparator0", "-");
  addItem(m, "meuCopyP", "Copy Program", "Cmd+C");
  addItem(m, "EditPasteProgram", "Paste Program", "Cmd+V");
  addItem(m, "ProgramWriteProgram", "Write Program", "Cmd+W");
  addItem(m, "UntitledMenu17", "-");
  addItem(m, "meuRenP", "Rename Program", "Cmd+N");
  addItem(m, "meuIniP", "Initialize Program", "Cmd+I");
}

void MenuEdit::Untitled3() {
  QMenu* m = addTitle("MIDImnu", "MIDI");
  addItem(m, "MIDIReceiveCurrentProgram", "Receive Current Program", "Cmd+R");
  addItem(m, "MIDITransmitCurrentProgram", "Transmit Current Program", "Cmd+T");
  addItem(m, "UntitledMenu14", "-");
  addItem(m, "mueMainSet", "Global Settings", "Cmd+G");
  addItem(m, "UntitledMenu13", "-");
  addItem(m, "meuMIDISet", "MIDI Setup", "Cmd+M");
}

void MenuEdit::Untitled4() {
  QMenu* m = addTitle("OptionMenu", "Options");
  addItem(m, "OptionsProgramGenetics", "Program Genetics", "Cmd+Shift+G");
  addItem(m, "OptionsMorpher", "Morpher", "Cmd+Shift+M");
  addItem(m, "UntitledSeparator2", "-");
  addItem(m, "OptionsVPiano", "V-Piano", "Cmd+P");
}

void MenuEdit::Untitled5() {
  QMenu* m = addTitle("SnapShotMenu", "Snap Shots");
  addItem(m, "SnapShotAddSnapshot", "Add Snapshot", "Cmd+A");
  addItem(m, "SnapShotViewSnapShots", "View Snap Shots", "Cmd+Shift+Option+A");
}

void MenuEdit::Untitled6() {
  QMenu* m = addTitle("ModelMenu", "Model");
  addItem(m, "ModelDoruzDesktop", "Doruz Desktop");
  addItem(m, "ModelDoruzKeyboard", "Doruz Keyboard");
}

void MenuEdit::Untitled7() {
  QMenu* m = addTitle("DisplayMenu", "Display");
  static constexpr struct {
    int index;
    const char* text;
  } sizes[] = {{50, "50 %"}, {60, "60 %"}, {75, "75 %"}, {80, "80 %"}, {90, "90 %"},
               {100, "100 %"}, {110, "110 %"}, {125, "125 %"}, {150, "150 %"}};
  // All nine entries share the name "DisplayM", and only the stored index, equal to the
  // percentage, tells them apart; item("DisplayM", 75) finds the 75 % entry.
  for (const auto& s : sizes) addItem(m, "DisplayM", s.text, "", s.index);
}

void MenuEdit::Untitled8() {
  QMenu* m = addTitle("HelpMenu", "Help");
  addItem(m, "AppleAbout", "About");
  addItem(m, "HelpHelpOnLine", "Help On Line");
  addItem(m, "UntitledSeparator3", "-");
  addItem(m, "FileDoruzOSUpdate", "Doruz OS Update");
}

QAction* MenuEdit::item(const QString& name, int index) const {
  // Walks the bar's items in order and returns the first match. With index -1 this is the first
  // item of that name, which for "DisplayM" is the 50 % entry.
  for (QAction* a : items())
    if (a->objectName() == name && (index < 0 || indexOf(a) == index)) return a;
  return nullptr;
}

int MenuEdit::indexOf(const QAction* item) {
  bool ok = false;
  // Data that does not convert to an int gives -1, the same as an item added without an index.
  const int index = item->data().toInt(&ok);
  return ok ? index : -1;
}
