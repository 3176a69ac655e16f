/*
 * Builds the bank manager's menu bar. The constructor names the bar, then calls the six builders
 * in a fixed order, and that order is the order of the menus. Each builder opens one menu with
 * addTitle and fills it with addItem calls that take an item name, a text and an optional
 * shortcut. The builders share no state with each other, so one menu can be changed or moved
 * without touching the rest.
 */
#include "librarian/menu_bank.h"

#include <QMenu>

// The object name is set before any menu is added.
MenuBank::MenuBank(QWidget* parent) : NamedMenuBar(parent) {
  setObjectName(QStringLiteral("MenuBank"));
  Untitled0();
  Untitled2();
  Untitled3();
  Untitled4();
  Untitled5();
  Untitled6();
}

void MenuBank::Untitled0() {
  QMenu* m = addTitle("UntitledMenu8", "File");
  // The item name, not the text, is what the window matches, so texts can change freely but a
  // renamed item loses its handler.
  addItem(m, "FileLoadAllVadovez08Data", "Load All Doruz Data", "Cmd+O");
  addItem(m, "FileSaveAllVadovez08Data", "Save All Doruz Data", "Cmd+S");
  // Each "-" entry still takes its own distinct item name, as every other item does.
  addItem(m, "UntitledSeparator", "-");
  // The factory presets hang in a submenu of File that addSubmenu returns, and this submenu has a
  // single item.
  QMenu* factory = addSubmenu(m, "FileLoadFactoryPresets", "Load Factory Presets");
  addItem(factory, "LoadFactoryPresetsVadovez08", "Doruz");
  addItem(m, "UntitledSeparator0", "-");
  addItem(m, "FileProgramBanks", "Program Banks", "Cmd+B");
  addItem(m, "FilePhantomProgramBanks", "Phantom Program Banks", "Cmd+Shift+L");
  addItem(m, "UntitledSeparator1", "-");
  addItem(m, "FileQuit", "Quit");
}

void MenuBank::Untitled2() {
  QMenu* m = addTitle("FileMenu", "&Bank");
  addItem(m, "mnuCopy", "Copy", "Cmd+C");
  addItem(m, "mnuPaste", "Paste", "Cmd+V");
  addItem(m, "mnuRen", "Rename", "Cmd+N");
  addItem(m, "mnuIni", "Initialize", "Cmd+I");
  addItem(m, "EditProgramFromBank", "Edit Program From Bank", "Cmd+E");
  addItem(m, "UntitledMenu6", "-");
  addItem(m, "BankNewBank", "New Bank");
  addItem(m, "UntitledMenu5", "-");
  addItem(m, "mnuLUD", "Load User Bank Data", "Cmd+Shift+O");
  addItem(m, "mnuSUD", "Save User Bank Data As", "Cmd+Shift+S");
}

void MenuBank::Untitled3() {
  QMenu* m = addTitle("LibrarianMenu", "Librarian");
  // The Librarian items use Cmd+Shift+Option, which keeps them apart from the Bank menu's Cmd+C,
  // Cmd+V, Cmd+N and Cmd+E.
  addItem(m, "mnuLCopy", "Copy", "Cmd+Shift+Option+C");
  addItem(m, "mnuLPaste", "Paste", "Cmd+Shift+Option+V");
  addItem(m, "mnuLCut", "Cut", "Cmd+Shift+Option+X");
  addItem(m, "mnuLDel", "Delete", "Cmd+Shift+Option+D");
  addItem(m, "EditProgramFromLib", "Edit Program From Lib", "Cmd+Shift+Option+E");
  addItem(m, "mnuLRen", "Rename Program", "Cmd+Shift+Option+N");
  addItem(m, "UntitledMenu3", "-");
  addItem(m, "mnuNEWL", "New Library");
  addItem(m, "UntitledMenu2", "-");
  addItem(m, "mnuRenCat", "Rename Category");
  addItem(m, "EditClearCategory", "Clear Category");
  addItem(m, "UntitledMenu1", "-");
  addItem(m, "mnuLibLoad", "Load Doruz File");
  addItem(m, "mnuLibSave", "Save Doruz File As");
  addItem(m, "LibrarianLoadSingleProgram", "Load Single Program");
  addItem(m, "UntitledMenu0", "-");
  addItem(m, "mnuLFUB", "Load From User Bank Data");
  addItem(m, "mnuAFT", "Add From Top Offspring");
}

void MenuBank::Untitled4() {
  QMenu* m = addTitle("MIDIMenu", "MIDI");
  // The MIDI menu's two transfer items sit beside the Bank menu's Cmd+Shift+O and Cmd+Shift+S load
  // and save items.
  addItem(m, "mnuRC", "Receive User Bank", "Cmd+R");
  addItem(m, "mnuTR", "Transmit User Bank", "Cmd+T");
  addItem(m, "UntitledSeparator2", "-");
  addItem(m, "MIDIMidiSetup", "MIDI Setup", "Cmd+M");
  addItem(m, "MIDIGlobalSettings", "Global Settings", "Cmd+G");
}

void MenuBank::Untitled5() {
  QMenu* m = addTitle("Options", "Options");
  addItem(m, "OptionsGenetics", "Program Genetics", "Cmd+Shift+G");
  addItem(m, "OptionsPiano", "V-Piano", "Cmd+P");
}

void MenuBank::Untitled6() {
  QMenu* m = addTitle("HelpMenu", "Help");
  addItem(m, "HelpVadovezHelp", "Doruz Help");
  addItem(m, "FileAbout", "About");
  addItem(m, "UntitledSeparator3", "-");
  addItem(m, "HelpVadovez08OSUpdate", "Doruz OS Update");
}
