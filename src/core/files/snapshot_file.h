#pragma once

#include <cstdint>
#include <span>

#include "core/files/library_file.h"

// The snapshot list's files: the library file format holding the snapshots
// in list order. Loading appends; a program-bank or other sysex file chosen
// from the Snapshots window goes to the library, as it always has.
namespace ZIZ_FileL_Module {

// The snapshots 0 .. SnapPrgCount-1 as a library file; "Nothing to save."
// when the list is empty.
LibraryBuild Save_SnapPrg();

// Appends every record of a library file to the snapshot list (one append,
// and so one beep, each). Not understood without the library markers; a
// marked file that is damaged is refused as a whole and adds nothing.
LibraryLoad Load_Snap_File(std::span<const uint8_t> data);

// A file chosen from the Snapshots window: a library file into the snapshot
// list, else its program dumps into the library (after the sort question);
// anything else is refused with a message and changes nothing.
struct SnapshotsLoad {
  LibraryLoad load;
  bool intoLibrary = false;  // the programs went to the library, not the snapshots
};
SnapshotsLoad Load_ProgramSnaps(std::span<const uint8_t> data, const Ask& ask);

}  // namespace ZIZ_FileL_Module
