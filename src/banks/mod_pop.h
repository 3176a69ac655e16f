#pragma once

#include <string>

// The program-list actions and command dispatchers that the bank windows,
// the editor and the later windows share.
namespace ModPop {

// ProgramListAction codes.
enum ListAction : int {
  CopyBankProgram = 1,      // append a copy of bank program (bank, index) to the clipboard
  CopyEditProgram = 2,      // the clipboard becomes one copy of the edit program
  PasteSingle = 3,          // clipboard entry 0 into the current slot, sent to the edit buffer
  PasteIntoBank = 4,        // the clipboard into the instrument's bank from slot index on
  SaveBankProgram = 5,      // a bank program as a single-program file
  LoadProgramFile = 6,      // a single-program file
  InitializeSlot = 7,       // the initial program into slot (bank, index) and the instrument
  InitializeEditBuffer = 8, // the initial program becomes the edit program, shown and sent
  RenameBankProgram = 9,    // the rename dialog on bank program (bank, index)
  NoAction = 10,
  EditCurrentProgram = 11,  // the current bank program to the edit buffer
  SaveEditProgram = 12,     // the edit program as a single-program file
  CopyPhantomProgram = 13,  // append a copy of phantom program (bank, index) to the clipboard
  CopyLibraryProgram = 14,  // append a copy of library program (category, index) to the clipboard
  LoadProgramFileToo = 15,  // the same as 6
};

// Performs a ProgramListAction; a code without an action, or whose means
// (the program sends, the file dialogs) are not installed, does nothing.
void ProgramListMenu(int code, int bank, int index);
// Whether ProgramListMenu can act on the code now.
bool canAct(int code);

// Editor commands by word ("Receive", "Send", "Write", "Banks", ...);
// any other word does nothing.
void EditorsListMenu(const std::string& command);
// Feature windows by number (501 bank manager, 503 genetics, 505 Morpher,
// 506 snapshots, 508 phantom banks, 800 add a snapshot); the other two
// arguments play no part.
void AccessPRO(int code, int second = 0, int third = 0);

// Pops up the names of the 24 categories at the mouse pointer and waits for
// the choice: its category number, -1 when the menu was dismissed.
int SetCategory();

}  // namespace ModPop

namespace Window_Menus {

// Clipboard entry 0 into the current bank slot (bank table only), then that
// slot sent to the instrument's edit buffer.
void Menu_Paste_Program_Single();
// Brings the program banks window to the front, creating it when needed.
void MenuShowBank();

}  // namespace Window_Menus
