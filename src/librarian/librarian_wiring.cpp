/*
 * Registers the editor's Bank Manager command and the rename dialog's library hook. The hook
 * rewrites a row only when the bank manager already exists, so a rename never creates the window.
 */
#include "librarian/librarian_wiring.h"

#include <QString>

#include "banks/renwin.h"
#include "editor/editor_actions.h"
#include "librarian/mbank.h"

namespace LibrarianWiring {

void showBankManager() {
  MBANK* w = MBANK::shared();
  w->show();
  w->raise();
  w->activateWindow();
}

void install() {
  EditorActions::install(EditorActions::Action::BankManager, [](int) { showBankManager(); });
  // a renamed library entry shows its name as stored
  renwin::listHooks().LL = [](int category, int index, const QString&) {
    if (MBANK* w = MBANK::existing()) w->writeLibraryRowName(category, index);
  };
}

}  // namespace LibrarianWiring
