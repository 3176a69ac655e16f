#pragma once

#include <vector>

#include "core/program/doruz_program.h"

// The program clipboard's rules (Declaration_Module::COPY_PRG with
// COPY_PROG_COUNT): every entry is a copy of its own; a copy of several
// programs empties it and appends them in list order; a paste never empties
// it; it holds at most 10,001 programs, so a whole library category fits.
namespace ProgramClipboard {

void clear();
// Appends a copy of the program; false for no program or a full clipboard.
bool append(const ProgramRef& program);
int count();
// Entry 0 once anything was ever copied (the single paste reads only it).
ProgramRef first();
// Entries 0 .. count-1 that hold a program, in copy order.
std::vector<ProgramRef> entries();

}  // namespace ProgramClipboard
