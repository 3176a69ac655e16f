/*
 * Connects the phantom banks to the rest of the program at start-up: the editor's Phantom Banks
 * action opens the window, the file dialogs read and build bank files through Phantom_Module, and
 * the rename dialog's PH hook redraws a renamed slot. None of these is wired until install runs.
 */
#include "files/phantom_wiring.h"

#include "banks/renwin.h"
#include "core/files/phantom_module.h"
#include "editor/editor_actions.h"
#include "files/file_dialogs.h"
#include "files/phan_snd.h"

namespace PhantomWiring {

void showPhantomBanks() {
  // shared() creates the window on first call; raising and activating bring an already open one
  // forward.
  PhanSnd* w = PhanSnd::shared();
  w->show();
  w->raise();
  w->activateWindow();
}

void install() {
  EditorActions::install(EditorActions::Action::PhantomBanks, [](int) { showPhantomBanks(); });
  Files_Module::setReader(Files_Module::PhantomBank, [](const Bytes& data, int bank, const std::string& path) {
    Phantom_Module::Load_Phantom_Bank(data, bank, path);
  });
  Files_Module::setBuilder(Files_Module::PhantomBank, [](int bank) {
    // The built bank's content and message are moved into the form the file dialogs take.
    Phantom_Module::BankContents built = Phantom_Module::Save_Phantom_Bank(bank);
    return Files_Module::Built{std::move(built.content), std::move(built.message)};
  });
  renwin::listHooks().PH = [](int bank, int index, const QString&) {
    // existing() never creates the window, so a rename made while it was never opened redraws
    // nothing.
    if (PhanSnd* w = PhanSnd::existing()) w->PhanList(bank, index);
  };
}

}  // namespace PhantomWiring
