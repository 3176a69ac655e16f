#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/program/doruz_program.h"

// The program library: programs sorted into categories, the category names,
// and where the bank manager stands in it. The operations on it are in
// core/library/library_store.h.
namespace PROG_Lib_Module {

inline constexpr int CategoryCount = 24;     // the categories offered to the user
inline constexpr int CategoryRows = 32;      // rows of the store; 24..31 stay empty
inline constexpr int CategoryCapacity = 10001;  // programs one category holds at most

inline std::array<std::string, 256> CatLabel{};
// Category c holds LIB_PRG[c][0 .. LIB_SIZE(c)-1] in list order; every entry
// is a record of its own, shared with nothing outside the library.
inline std::array<std::vector<ProgramRef>, CategoryRows> LIB_PRG{};
inline int Cur_Cat = 0;       // the category the bank manager shows
inline int Cur_InBank = 0;    // the bank manager's current slot (0..127)
inline int Cur_InLib = 0;     // library index of the library list's current row
inline int DragPosition = 0;  // library index of the row a library drag started on

}  // namespace PROG_Lib_Module
