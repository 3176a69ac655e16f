/*
 * Builds PAMP, the map from received NRPN numbers to data indices, from the active model's layout
 * rows. It clears the map first, so no entries from the other model remain. It also answers
 * lookups for received numbers, and a ProgramState::Registration holds a callback that clears the
 * map.
 */
#include "core/params/map_module.h"

#include "core/params/program_layout.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"

namespace MapModule {
namespace {

void fillFrom(int model) {
  clear();
  for (const auto& row : ProgramLayout::layoutFor(model))
    if (row.hasParameter()) PAMP[static_cast<size_t>(row.nrpn)] = row.index;
}

ProgramState::Registration resetMap{[] { clear(); }};

}  // namespace

void clear() { PAMP.fill(NoIndex); }

void MphPamDK() { fillFrom(ModuleNew::DesktopModel); }
void MphPamKB() { fillFrom(ModuleNew::KeyboardModel); }

void MphPam(int model) {
  if (model == ModuleNew::DesktopModel)
    MphPamDK();
  else if (model == ModuleNew::KeyboardModel)
    MphPamKB();
  else
    clear();
}

int dataIndexOf(int nrpn) {
  if (nrpn >= 0 && nrpn <= ProgramLayout::LastMappedNrpn) return PAMP[static_cast<size_t>(nrpn)];
  // Step numbers map to themselves, so NRPN 130 goes to index 130.
  if (nrpn >= ProgramLayout::FirstStep && nrpn <= ProgramLayout::LastStep) return nrpn;
  return NoIndex;
}

}  // namespace MapModule
