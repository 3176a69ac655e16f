#pragma once

#include <functional>

// Connects the snapshots to the rest of the program at start-up: the
// editor's "Add Snapshot" and "View Snap Shots" commands, the Snapshots
// window's rows for every append, the rename dialog's snapshot rows, and the
// snapshot file kinds of the file dialogs.
namespace SnapshotsWiring {

void install();

// Brings the Snapshots window to the front, building it on first use.
void showSnapshots();

// The sound of one appended snapshot: the system beep unless a test listens.
std::function<void()>& beep();

}  // namespace SnapshotsWiring
