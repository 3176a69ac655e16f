#pragma once

// Connects the bank manager to the rest of the program at start-up: the
// commands that open it (the editor's, the program banks window's, feature
// window 501) and the rename dialog's library entries. Call once, after the
// banks are wired.
namespace LibrarianWiring {

void install();
// Brings the bank manager up, creating it on first use, also after its close
// box hid it.
void showBankManager();

}  // namespace LibrarianWiring
