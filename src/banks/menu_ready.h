#pragma once

#include "banks/bank_transfer_links.h"
#include "banks/file_links.h"
#include "core/state/module_new.h"
#include "editor/editor_actions.h"

// Whether a bank window's menu item can act now: the transfers, the file
// dialogs and the other windows it opens are installed by their owners, and
// an item whose means are missing is shown disabled.
namespace MenuReady {

inline bool always() { return true; }
inline bool canReceive() { return static_cast<bool>(BankTransferLinks::hooks().startBankReceive); }
inline bool canTransmit() { return static_cast<bool>(BankTransferLinks::hooks().startBankTransmit); }
inline bool canLoadFile() { return static_cast<bool>(FileLinks::hooks().F_LOAD); }
inline bool canSaveFile() { return static_cast<bool>(FileLinks::hooks().F_SAVE); }

template <EditorActions::Action A>
bool action() {
  return EditorActions::available(A);
}

// The global settings exist for the two models only.
inline bool globalReady() {
  return (ModuleNew::isDesktop() || ModuleNew::isKeyboard()) &&
         EditorActions::available(EditorActions::Action::Global);
}

}  // namespace MenuReady
