/*
 * Start-up wiring for snapshots. install registers the two editor actions and points the snapshot
 * list's append hook and the rename dialog's SN hook at an existing Snapshots window. It also
 * gives the file layer a builder and a reader for snapshot files. beep holds a replaceable sound,
 * which the ProgramState registration resets to the system beep.
 */
#include "files/snapshots_wiring.h"

#include <QApplication>
#include <QString>

#include "banks/renwin.h"
#include "base/problem_report.h"
#include "core/files/snapshot_file.h"
#include "core/library/snapshot_list.h"
#include "core/state/declaration_module.h"
#include "core/state/program_state.h"
#include "editor/editor_actions.h"
#include "files/file_dialogs.h"
#include "files/files_wiring.h"
#include "files/snap.h"

namespace SnapshotsWiring {

namespace {

namespace F = ZIZ_FileL_Module;

ProgramState::Registration reg{[] { beep() = [] { QApplication::beep(); }; }};

// A load meant for the library goes to the library-load display; otherwise any non-empty message
// is reported as a problem, and an empty one reports nothing.
void loadSnapshots(const Bytes& data) {
  const F::SnapshotsLoad result = F::Load_ProgramSnaps(data, FilesWiring::askQuestion);
  if (result.intoLibrary)
    FilesWiring::showLibraryLoad(result.load);
  else if (!result.load.message.empty())
    ProblemReport::show(result.load.message);
}

void installFileKinds() {
  Files_Module::setBuilder(Files_Module::SnapshotsSave, [](int) {
    F::LibraryBuild built = F::Save_SnapPrg();
    return Files_Module::Built{std::move(built.content), std::move(built.message)};
  });
  Files_Module::setReader(Files_Module::SnapshotsLoad,
                          [](const Bytes& data, int, const std::string&) { loadSnapshots(data); });
}

}  // namespace

std::function<void()>& beep() {
  static std::function<void()> sound = [] { QApplication::beep(); };
  return sound;
}

void showSnapshots() {
  // shared builds the window if none exists; show, raise and activate then bring it to the front.
  SNAP* w = SNAP::shared();
  w->show();
  w->raise();
  w->activateWindow();
}

void install() {
  using EditorActions::Action;
  EditorActions::install(Action::Snapshots, [](int) { showSnapshots(); });
  EditorActions::install(Action::AddSnapshot, [](int) {
    // Nothing is added when no program is being edited.
    if (const ProgramRef edit = Declaration_Module::EVL_EDIT) QSnapShots::AddSnapShot(*edit);
  });
  // a hidden window's list follows the appends too
  QSnapShots::appended() = [](int index) {
    // A row is added only when the window exists and Win_Open_SN is set, yet the beep sounds for
    // every append while beep holds a function.
    if (SNAP* w = SNAP::existing(); w && Declaration_Module::Win_Open_SN) w->addRow(index);
    if (beep()) beep()();
  };
  renwin::listHooks().SN = [](int, int index, const QString&) {
    // A rename-dialog change refreshes a row only in an existing window; it never creates one.
    if (SNAP* w = SNAP::existing()) w->SnapList(index);
  };
  installFileKinds();
}

}  // namespace SnapshotsWiring
