#pragma once

#include <functional>
#include <vector>

#include "core/program/doruz_program.h"

// The snapshots: a scratch list of program copies the user collects while
// working (the edit program, pasted programs, loaded files). It lives in
// memory only: empty at start, never saved at quit.
namespace QSnapShots {

// Entries 0 .. SnapPrgCount-1 are the list; each is a copy of its own, never
// shared with the edit buffer, a bank, the library or the clipboard.
inline std::vector<ProgramRef> SnapPrg;
inline int SnapPrgCount = 0;

// Appends a copy of the program (a record without its whole 256 bytes is
// copied all the same: it stays in the list but nothing acts on it).
void AddSnapShot(const Doruz_program& program);

// Snapshot i, nullptr outside the list.
ProgramRef snapshot(int i);
// Snapshot i exists and holds a whole program: the only snapshots any
// action touches.
bool isValid(int i);
// "Clear the list".
void clear();

// Told after each append with the new snapshot's index, once the count
// includes it: the Snapshots window adds its row and the user hears a beep.
std::function<void(int index)>& appended();

}  // namespace QSnapShots
