#pragma once

#include <vector>

#include "core/library/library_store.h"

// The library operations that show their result in the bank manager. Each
// reaches the window through its accessor, so one run before the window
// exists opens it (the Morpher's add to the library does), and one run while
// it is hidden updates it without showing it. Adds are bounded: a full
// category refuses the rest of a batch, and the user is told once how many
// programs were not added.
namespace PROG_Lib_Module {

// Makes the category current and shows it.
void Libra_DisplayCat(int category);
// Rewrites the 24 count labels (after a library file or a bank was loaded).
void Libra_DispNumsInCat();
// Appends a copy of the program to the category, then redraws the category
// when it is the one shown, else writes its count.
void Libra_AddItem(const Doruz_program& program, int category);
// Appends copies of the programs as one batch, drawn once; answers the tally.
AddTally addToCategory(const std::vector<ProgramRef>& programs, int category);
// Shows a changed category: redrawn when it is the one shown, else its count
// written; programs a batch of adds could not add reported once.
void showChange(int category, const AddTally& tally = {});
// Shows a move between two categories: both redrawn or their counts
// written; programs the destination refused reported once, naming it.
void showMove(int from, int to, const AddTally& tally);
// A copy of the edit program into the category shown.
void Libra_AddCurrent();
void Libra_DeleteItem(int index, int category);
void Libra_ClearCat(int category);
// Whether the library holds anything; tells the user when it does not.
bool Libra_CheckYes();
// Offers to save a library that holds anything, then empties it. The answer
// "save first" empties it only when the save succeeded.
void Libra_NewLibrary();

}  // namespace PROG_Lib_Module
