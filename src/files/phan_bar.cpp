/*
 * Builds the phantom banks window's menu bar from named items. The constructor adds the File, Edit
 * and MIDI menus through Untitled1, Untitled2 and Untitled3, in that order. Each item gets an
 * object name, its text and an optional shortcut; no actions are connected here.
 */
#include "files/phan_bar.h"

#include <QMenu>

PhanBar::PhanBar(QWidget* parent) : NamedMenuBar(parent) {
  setObjectName(QStringLiteral("PhanBar"));
  Untitled1();
  Untitled2();
  Untitled3();
}

void PhanBar::Untitled1() {
  QMenu* m = addTitle("FileMenu", "&File");
  addItem(m, "FileLoadBankData", "Load Doruz Bank Data", "Cmd+L");
  addItem(m, "FileSaveAs", "Save As", "Cmd+S");
  // Load From is a submenu of File: the three bank items and the genetics item go into it, not
  // into File itself.
  QMenu* from = addSubmenu(m, "FileLoadFrom", "Load From");
  addItem(from, "LoadFromProgramBankA", "Program Bank A");
  addItem(from, "LoadFromProgramBankB", "Program Bank B");
  addItem(from, "LoadFromProgramBankC", "Program Bank C");
  addItem(from, "UntitledMenu1", "-");
  addItem(from, "LoadFromGeneticsTopOffSpring", "Genetics Top OffSpring", "Cmd+G");
  addItem(m, "UntitledMenu0", "-");
  addItem(m, "FileClose", "Close", "Cmd+W");
}

void PhanBar::Untitled2() {
  QMenu* m = addTitle("EditMenu", "&Edit");
  addItem(m, "EditCopyX", "Copy Program", "Cmd+C");
  addItem(m, "EditPaste", "Paste Program", "Cmd+V");
  addItem(m, "EditRename", "Rename", "Cmd+N");
  addItem(m, "UntitledSeparator", "-");
  addItem(m, "EditInsterInitialProgram", "Insert Initial Program", "Cmd+I");
  addItem(m, "EditClearBank", "Remove Bank", "Cmd+Shift+Option+I");
}

void PhanBar::Untitled3() {
  QMenu* m = addTitle("MIDIMenu", "MIDI");
  addItem(m, "MIDIDumpBanktoBankA", "Dump Bank to Bank A ");
  addItem(m, "MIDIDumpBanktoBankB", "Dump Bank to Bank B");
  addItem(m, "MIDIDumpBanktoBankC", "Dump Bank to Bank C");
}
