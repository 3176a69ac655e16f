#include "files/snapshots_wiring.h"

#include <QApplication>
#include <QString>

#include "banks/renwin.h"
#include "core/library/snapshot_list.h"
#include "core/state/declaration_module.h"
#include "core/state/program_state.h"
#include "editor/editor_actions.h"
#include "files/snap.h"

namespace SnapshotsWiring {

namespace {
ProgramState::Registration reg{[] { beep() = [] { QApplication::beep(); }; }};
}  // namespace

std::function<void()>& beep() {
  static std::function<void()> sound = [] { QApplication::beep(); };
  return sound;
}

void showSnapshots() {
  SNAP* w = SNAP::shared();
  w->show();
  w->raise();
  w->activateWindow();
}

void install() {
  using EditorActions::Action;
  EditorActions::install(Action::Snapshots, [](int) { showSnapshots(); });
  EditorActions::install(Action::AddSnapshot, [](int) {
    if (const ProgramRef edit = Declaration_Module::EVL_EDIT) QSnapShots::AddSnapShot(*edit);
  });
  // a hidden window's list follows the appends too
  QSnapShots::appended() = [](int index) {
    if (SNAP* w = SNAP::existing(); w && Declaration_Module::Win_Open_SN) w->addRow(index);
    if (beep()) beep()();
  };
  renwin::listHooks().SN = [](int, int index, const QString&) {
    if (SNAP* w = SNAP::existing()) w->SnapList(index);
  };
}

}  // namespace SnapshotsWiring
