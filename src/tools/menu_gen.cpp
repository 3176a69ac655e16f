/*
 * Builds the window's menu bar at construction: two named menus whose items carry object names and
 * texts, with shortcuts on the File items, and no handlers of their own.
 */
#include "tools/menu_gen.h"

MenuGen::MenuGen(QWidget* parent) : NamedMenuBar(parent) {
  setObjectName(QStringLiteral("MenuGen"));
  // The menus are added in this order, File then Edit.
  Untitled1();
  Untitled2();
}

void MenuGen::Untitled1() {
  QMenu* m = addTitle("FileMenu", "&File");
  addItem(m, "FileVadovezBankManagerLibrarian", "Doruz Bank Manager/Librarian", "Cmd+L");
  addItem(m, "FilePhantomProgramBanks", "Phantom Program Banks", "Cmd+Shift+L");
  addItem(m, "FileQuit", "Close", "Cmd+W");
}

void MenuGen::Untitled2() {
  QMenu* m = addTitle("EditMenu", "Edit");
  addItem(m, "EditClearToKids", "Clear Top Offspring");
}
