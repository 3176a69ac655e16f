/*
 * Looks things up in the per-model layout tables. layoutFor chooses a table by model id. rowOf,
 * nrpnOf and isKnownProgramByte build on it, each with an overload that uses
 * ModuleNew::DORUZ_MODEL. publishLabels copies a table's captions and ranges into
 * Declaration_Module.
 */
#include "core/params/program_layout.h"

#include "core/state/declaration_module.h"
#include "core/state/module_new.h"

namespace ProgramLayout {

std::span<const LayoutRow> layoutFor(int model) {
  if (model == ModuleNew::DesktopModel) return DesktopLayout;
  if (model == ModuleNew::KeyboardModel) return KeyboardLayout;
  return {};
}

const LayoutRow* rowOf(int model, int dataIndex) {
  const auto rows = layoutFor(model);
  if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= rows.size()) return nullptr;
  return &rows[static_cast<size_t>(dataIndex)];
}

const LayoutRow* rowOf(int dataIndex) { return rowOf(ModuleNew::DORUZ_MODEL, dataIndex); }

int nrpnOf(int model, int dataIndex) {
  // Without this check, an unknown model would still report the steps 120..183 as known.
  if (layoutFor(model).empty()) return NoNrpn;
  // Steps are tested before rowOf, because 120..183 lie beyond the 111 rows. Index 150 gives 150,
  // while 111..119 and 184 or more give NoNrpn.
  if (dataIndex >= FirstStep && dataIndex <= LastStep) return dataIndex;
  const LayoutRow* row = rowOf(model, dataIndex);
  return row ? row->nrpn : NoNrpn;
}

int nrpnOf(int dataIndex) { return nrpnOf(ModuleNew::DORUZ_MODEL, dataIndex); }

bool isKnownProgramByte(int model, int dataIndex) { return nrpnOf(model, dataIndex) != NoNrpn; }

bool isKnownProgramByte(int dataIndex) { return isKnownProgramByte(ModuleNew::DORUZ_MODEL, dataIndex); }

std::string_view groupTwelveName(int model) {
  if (model == ModuleNew::DesktopModel) return "PARAM KNOBS";
  if (model == ModuleNew::KeyboardModel) return "UNISON";
  return "";
}

void publishLabels(int model) {
  namespace D = Declaration_Module;
  const auto rows = layoutFor(model);
  if (rows.empty()) return;
  for (const LayoutRow& row : rows) {
    const auto i = static_cast<size_t>(row.index);
    // Placeholders get an empty caption and the range 0..0, which clears whatever the other model
    // left at that position.
    D::SndLab[i] = row.hasParameter() ? std::string(row.caption) : std::string();
    D::sp_min[i] = row.hasParameter() ? row.min : 0;
    D::sp_max[i] = row.hasParameter() ? row.max : 0;
  }
  D::SndGroup[12] = std::string(groupTwelveName(model));
}

}  // namespace ProgramLayout
