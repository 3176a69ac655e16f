/*
 * Saves the snapshot list as a library file and loads files chosen from the Snapshots window.
 * Load_ProgramSnaps tries the readers in a fixed order. A short file is refused, a framed library
 * file is appended to the snapshots, and anything else is offered to Load_LibrarySysex_File, which
 * sends program dumps to the library.
 */
#include "core/files/snapshot_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/library/snapshot_list.h"

namespace ZIZ_FileL_Module {

namespace {
constexpr size_t ShortestSnapshotInput = 200;

// Marks the file as understood, so the caller tries no further reader.
LibraryLoad refused(const std::string& message) { return {true, false, 0, message}; }
}  // namespace

LibraryBuild Save_SnapPrg() {
  // A negative count saves nothing, and a count larger than the list is cut to the list's size.
  const auto count = static_cast<size_t>(QSnapShots::SnapPrgCount > 0 ? QSnapShots::SnapPrgCount : 0);
  const std::span<const ProgramRef> list(QSnapShots::SnapPrg.data(), std::min(count, QSnapShots::SnapPrg.size()));
  Bytes content = buildLibraryFile(list);
  if (content.empty()) return {{}, "Nothing to save."};
  return {std::move(content), {}};
}

LibraryLoad Load_Snap_File(std::span<const uint8_t> data) {
  const LibraryFileRead read = readLibraryFile(data);
  if (!read.framed) return {};
  if (!read.ok) return refused(read.message);
  // every record is checked before the first append, so a refusal leaves the list alone
  for (const auto& record : read.records) {
    Doruz_program program;
    program.SetData(Bytes(record.begin(), record.end()));
    QSnapShots::AddSnapShot(program);
  }
  return {true, true, static_cast<int>(read.records.size()), {}};
}

SnapshotsLoad Load_ProgramSnaps(std::span<const uint8_t> data, const Ask& ask) {
  if (data.size() < ShortestSnapshotInput)
    return {refused("This file is too short (" + std::to_string(data.size()) +
                   " bytes) to hold a Doruz program. The snapshots were not changed."), false};
  if (LibraryLoad load = Load_Snap_File(data); load.understood) return {std::move(load), false};
  // Only this path sets intoLibrary, which tells the window that the programs went to the library.
  if (LibraryLoad load = Load_LibrarySysex_File(data, ask); load.understood) return {std::move(load), true};
  return {refused("This file is neither a Doruz library or snapshot file nor a file of program dumps. "
                  "The snapshots were not changed."),
          false};
}

}  // namespace ZIZ_FileL_Module
