/*
 * Lays out the menu bar of the program banks window. The constructor adds the titles in display
 * order through the eight Untitled methods, and each of them adds one title with its items through
 * NamedMenuBar's addTitle, addItem and addSubmenu. Every item gets an object name and a text, and
 * some also get a shortcut. Items whose text is "-" divide the groups. No handler is connected
 * here.
 */
#include "banks/menu_prog.h"

#include <QAction>
#include <QMenu>


// The order of these calls is the order of the titles in the bar, from File to Help.
MenuProg::MenuProg(QWidget* parent) : NamedMenuBar(parent) {
  setObjectName(QStringLiteral("MenuProg"));
  Untitled1();
  Untitled2();
  Untitled3();
  Untitled4();
  Untitled5();
  Untitled6();
  Untitled7();
  Untitled8();
}

void MenuProg::Untitled1() {
  QMenu* m = addTitle("FileMenu", "&File");
  // The window finds its handlers through these object names, so renaming an item cuts it off from
  // its handler.
  addItem(m, "FileLoadAllDoruzData", "Load All Doruz Data", "Cmd+O");
  addItem(m, "FileSaveAllDoruzData", "Save All Doruz Data", "Cmd+S");
  // A separator is an item with the text "-" and, like every other item, its own name:
  // UntitledSeparator, UntitledMenu19 and UntitledMenu18 in this menu.
  addItem(m, "UntitledSeparator", "-");
  // The factory presets submenu holds a single entry.
  QMenu* factory = addSubmenu(m, "FileLoadFactoryPresets", "Load Factory Presets");
  addItem(factory, "LoadFactoryPresetsVadovez08", "Doruz");
  addItem(m, "UntitledMenu19", "-");
  // The bank manager takes Cmd+L; the phantom banks item adds Shift and Option to the same key.
  addItem(m, "FileProgramPhantomBanks", "Doruz Bank Manager/Librarian", "Cmd+L");
  addItem(m, "FilePhantomBanks", "Phantom Program Banks", "Cmd+Shift+Option+L");
  // the patch-name view and its exports are reached from here
  addItem(m, "FilePatchView", "Patch View");
  addItem(m, "UntitledMenu18", "-");
  addItem(m, "FileClose", "Close", "Cmd+W");
}

void MenuProg::Untitled2() {
  QMenu* m = addTitle("EditMenu", "&Edit");
  addItem(m, "meuCopyP", "Copy Program", "Cmd+C");
  addItem(m, "meuPasteP", "Paste/Write Program", "Cmd+V");
  addItem(m, "UntitledMenu17", "-");
  addItem(m, "meuRenP", "Rename Program", "Cmd+N");
}

void MenuProg::Untitled3() {
  QMenu* m = addTitle("MIDImnu", "MIDI");
  // All-data receive and transmit take Cmd+R and Cmd+T; the single-bank receive and transmit in
  // the Program menu have no shortcut.
  addItem(m, "meuReceiveALL", "Receive All Data", "Cmd+R");
  addItem(m, "mueTransmitALL", "Transmit All Data", "Cmd+T");
  addItem(m, "UntitledMenu14", "-");
  addItem(m, "mueMainSet", "Global Settings", "Cmd+Option+G");
  addItem(m, "UntitledMenu13", "-");
  addItem(m, "meuMIDISet", "MIDI Setup", "Cmd+M");
}

void MenuProg::Untitled4() {
  QMenu* m = addTitle("mueProgram", "Program");
  addItem(m, "ProgramEditProgram", "Edit Program", "Cmd+E");
  // Close keeps Cmd+W; one key must not stand for two commands
  addItem(m, "ProgramWriteProgram", "Write Program", "Cmd+Shift+W");
  addItem(m, "UntitledMenu12", "-");
  // The Receive Bank and Transmit Bank submenus each list banks A, B and C, then a separator, then
  // all banks.
  QMenu* receive = addSubmenu(m, "ProgramReceiveBank", "Receive Bank");
  addItem(receive, "ReceiveBankProgramBankA", "Program Bank A");
  addItem(receive, "ReceiveBankProgramBankB", "Program Bank B");
  addItem(receive, "ReceiveBankProgramBankC", "Program Bank C");
  addItem(receive, "UntitledMenu11", "-");
  addItem(receive, "ReceiveBankAllProgramBanks", "All Program Banks ");
  QMenu* transmit = addSubmenu(m, "ProgramTransmitBank", "Transmit Bank");
  addItem(transmit, "TransmitBankProgramBankA", "Program Bank A");
  addItem(transmit, "TransmitBankProgramBankB", "Program Bank B");
  addItem(transmit, "TransmitBankProgramBankC", "Program Bank C");
  addItem(transmit, "UntitledMenu10", "-");
  addItem(transmit, "TransmitBankAllProgramBanks", "All Program Banks");
  addItem(m, "UntitledMenu9", "-");
  // Load and Save list single banks only; whole sets of banks are loaded and saved through the
  // File menu's all-data items.
  QMenu* loadBank = addSubmenu(m, "ProgramLoadProgramBankTo", "Load Program Bank To");
  addItem(loadBank, "LoadProgramBankToProgramBankA", "Program Bank A");
  addItem(loadBank, "LoadProgramBankToProgramBankB", "Program Bank B");
  addItem(loadBank, "LoadProgramBankToProgramBankC", "Program Bank C");
  QMenu* saveBank = addSubmenu(m, "ProgramSaveProgramBank", "Save Program Bank");
  addItem(saveBank, "SaveProgramBankProgramBankA", "Program Bank A");
  addItem(saveBank, "SaveProgramBankProgramBankB", "Program Bank B");
  addItem(saveBank, "SaveProgramBankProgramBankC", "Program Bank C");
  addItem(m, "UntitledMenu8", "-");
  // The single-program file items come without shortcuts.
  addItem(m, "ProgramLoadSingleProgram", "Load Single Program");
  addItem(m, "ProgramSaveSingleProgram", "Save Single Program");
  addItem(m, "UntitledMenu7", "-");
  // Initialize lists the three banks only, with no all-banks entry.
  QMenu* init = addSubmenu(m, "ProgramInitialize", "Initialize");
  addItem(init, "InitializeProgramBankA", "Program Bank A");
  addItem(init, "InitializeProgramBankB", "Program Bank B");
  addItem(init, "InitializeProgramBankC", "Program Bank C");
}

void MenuProg::Untitled5() {
  QMenu* m = addTitle("OptionMenu", "Options");
  addItem(m, "OptionsProgramGenetics", "Program Genetics", "Cmd+G");
  addItem(m, "OptionsMorpher", "Morpher");
  addItem(m, "UntitledMenu1", "-");
  addItem(m, "OptionsVPiano", "V-Piano", "Cmd+P");
}

void MenuProg::Untitled6() {
  QMenu* m = addTitle("SnapShotMenu", "Snap Shots");
  // Add Snapshot takes Cmd+A; viewing the snapshots takes Shift and Option with the same key.
  addItem(m, "SnapShotAddSnapshot", "Add Snapshot", "Cmd+A");
  addItem(m, "SnapShotViewSnapShots", "View Snap Shots", "Cmd+Shift+Option+A");
}

void MenuProg::Untitled7() {
  QMenu* m = addTitle("ModelMenu", "Model");
  // Both model items are checkable; nothing here checks either of them or groups them.
  addItem(m, "ModelDoruzDesktop", "Doruz Desktop")->setCheckable(true);
  addItem(m, "ModelDoruzKeyboard", "Doruz Keyboard")->setCheckable(true);
}

void MenuProg::Untitled8() {
  QMenu* m = addTitle("HelpMenu", "Help");
  addItem(m, "HelpVadovezMacHelp", "Doruz Help");
  addItem(m, "AppleAbout", "About");
  addItem(m, "UntitledSeparator0", "-");
  // The OS update item sits apart from the help items, after the separator.
  addItem(m, "FileDoruzOSUpdate", "Doruz OS Update");
}
