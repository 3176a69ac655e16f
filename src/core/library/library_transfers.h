#pragma once

#include <string>
#include <vector>

#include "core/library/library_store.h"

// Moving programs between a bank of the bank table and the library, and
// between categories, as the bank manager's arrows, drops and pastes do.
// Pure rules: which program lands where, and the questions' texts.
namespace LibraryTransfers {

// Copies of the bank programs in these slots (in the order given) appended
// to the category; the bank is not touched.
PROG_Lib_Module::AddTally bankToLibrary(int bank, const std::vector<int>& slots, int category);

// Moves the programs at these indexes of category `from` (in library order)
// to the end of category `to`, each with `to` in its category byte, and
// removes from `from` exactly those that arrived: a program a full category
// refused stays where it was. Nothing happens when the two are one category.
PROG_Lib_Module::AddTally moveToCategory(int from, const std::vector<int>& indexes, int to);

// n programs written from slot `first` on: the slots they go to, one each,
// never past the bank's last slot (so fewer than n near the end).
std::vector<int> consecutiveSlots(int first, int n);

// The question before n programs are written from slot `first` of the bank,
// naming the slots by label: "Write/Replace Program: " NL "A010" NL " in the
// Bank?", or for several "Write/Replace Programs: " NL "A010...A012" NL
// " in the Bank?", the last label never past the bank's end.
std::string writeQuestion(int bank, int first, int n, const std::string& nl);

// The question before library programs dropped on the bank list are written
// from slot index `first` on, naming the 1-based slot numbers with at least
// two digits: "Write/Replace Programs: " NL "05 to 07" NL " in the Bank?".
std::string dropQuestion(int first, int n, const std::string& nl);

}  // namespace LibraryTransfers
