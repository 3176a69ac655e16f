/*
 * Holds the snapshot list as a vector of copies plus a count of live entries, and tells one hook
 * about each append.
 */
#include "core/library/snapshot_list.h"

#include "core/state/program_state.h"

namespace QSnapShots {

namespace {
ProgramState::Registration reg{[] {
  SnapPrg.clear();
  SnapPrgCount = 0;
  appended() = nullptr;
}};
}  // namespace

void AddSnapShot(const Doruz_program& program) {
  auto copy = newProgram();
  copy->CopyFrom(program);
  // Resizing to count+1 also drops entries left over after clear(): with 3 entries cleared to a
  // count of 0, the next add resizes the vector to 1.
  SnapPrg.resize(static_cast<size_t>(SnapPrgCount) + 1);
  SnapPrg[static_cast<size_t>(SnapPrgCount)] = std::move(copy);
  ++SnapPrgCount;
  if (appended()) appended()(SnapPrgCount - 1);
}

ProgramRef snapshot(int i) {
  if (i < 0 || i >= SnapPrgCount || static_cast<size_t>(i) >= SnapPrg.size()) return nullptr;
  return SnapPrg[static_cast<size_t>(i)];
}

bool isValid(int i) {
  const ProgramRef p = snapshot(i);
  return p && p->isComplete();
}

void clear() { SnapPrgCount = 0; }

std::function<void(int index)>& appended() {
  static std::function<void(int)> hook;
  return hook;
}

}  // namespace QSnapShots
