#pragma once

// Connects the program banks window and the program dialogs to the rest of
// the program at start-up: the bank lists follow every change of a bank slot,
// the editor's commands and labels open the banks window, the write and
// rename dialogs and the category menu, and the start window creates the
// category menu. Call once, after the editor is wired.
namespace BanksWiring {

void install();

}  // namespace BanksWiring
