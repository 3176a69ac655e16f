// libFuzzer options: -max_len=16384
// A file chosen from the Snapshots window: a refused file changes neither the
// snapshot list nor the library; a taken one adds only whole programs, to
// the snapshots or to the library, as many as it says.
#include "core/files/snapshot_file.h"
#include "core/library/library_store.h"
#include "core/library/snapshot_list.h"
#include "core/state/prog_lib_module.h"
#include "fuzz_setup.h"
#include "fuzz_target.h"

namespace F = ZIZ_FileL_Module;
namespace L = PROG_Lib_Module;
namespace S = QSnapShots;

CORVANTA_FUZZ_TARGET(snapshot_file, FuzzSetup::desktopHeader) {
  L::clearAll();
  S::clear();
  const int answer = input.empty() ? 0 : input.back() % 3;
  const F::SnapshotsLoad load = F::Load_ProgramSnaps(input, [&](const std::string&) { return answer; });
  const int snapshots = S::SnapPrgCount;
  const int inLibrary = FuzzSetup::programsInLibrary();
  if (!load.load.ok) FUZZ_CHECK(snapshots == 0 && inLibrary == 0);
  if (load.intoLibrary) {
    FUZZ_CHECK(snapshots == 0 && inLibrary == load.load.added);
  } else {
    FUZZ_CHECK(inLibrary == 0 && snapshots == load.load.added);
    for (int i = 0; i < snapshots; ++i) FUZZ_CHECK(S::isValid(i));
  }
  if (snapshots > 0) {
    // What was taken saves back as a library file that reads the same.
    const F::LibraryBuild saved = F::Save_SnapPrg();
    const F::LibraryFileRead again = F::readLibraryFile(saved.content);
    FUZZ_CHECK(again.ok && static_cast<int>(again.records.size()) == snapshots);
  }
}
