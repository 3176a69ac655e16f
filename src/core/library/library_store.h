#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/program/doruz_program.h"
#include "core/state/prog_lib_module.h"

// The library's own rules, without any window: what goes in, where, and how
// much. Every stored program is a fresh copy carrying its category in its
// category byte; a category never grows past CategoryCapacity; nothing is
// read or written outside the store's rows.
namespace PROG_Lib_Module {

// The category a program is filed under: its number when that is one of the
// 24 offered to the user, else 0, "not assigned" (a category byte from a
// file, a dump or a parameter change can hold anything up to 255).
int filedCategory(int category);

// How many programs the category holds (0 for a number outside the store).
int LIB_SIZE(int category);
// The program at index of the category, or nullptr outside the category.
ProgramRef entry(int category, int index);

enum class Added { Yes, NotWhole, Full };

// Appends a copy of the program to the category (filed as filedCategory
// says), its category byte set to that category. A program without its whole
// 256 bytes is skipped; a full category refuses it. Nothing is redrawn.
Added AddPresetToLibLg(const Doruz_program& program, int category);

// Appends a new program holding the 256-byte record, filed under the
// category its own category byte names (as filedCategory says): what a
// library file or a dump brings in. Any other length is skipped.
Added addRecord(std::span<const uint8_t> record);

// What a batch of adds came to: how many went in, how many a full category
// refused (programs that are not whole records are neither).
struct AddTally {
  int added = 0;
  int refused = 0;
  void count(Added result);
};
AddTally addAll(const std::vector<ProgramRef>& programs, int category);

// Removes entry index of the category, the later ones moving up a place;
// false, changing nothing, for an index the category does not have.
bool Libra_DeleteItemS(int index, int category);
// Removes exactly the programs at these indexes (each once, whatever the
// order or repeats given); the others keep their order. Returns how many.
int deleteItems(std::vector<int> indexes, int category);

void clearCategory(int category);
// Every category empty; the names and the current category stay.
void clearAll();
// Whether any of the 24 categories holds a program.
bool holdsAnything();

// The texts the bank manager shows: a category's count ("-" or "(12)") and a
// row's number (index 0 is "001", index 999 "1000").
std::string countLabel(int category);
std::string rowNumber(int index);

// The one message for a batch of adds that a full category refused.
std::string notAddedMessage(int refused, int category);

}  // namespace PROG_Lib_Module
