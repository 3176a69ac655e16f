// The genetics window's breeding pass and the controls that keep program
// bytes out of it: the group boxes, the parameter grid and "Reset".

#include <QCheckBox>
#include <QPushButton>
#include <memory>
#include <random>

#include "banks/bank_grid.h"
#include "banks/program_grids.h"
#include "base/problem_report.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/tools/breeding.h"
#include "core/tools/exclusion_groups.h"
#include "tools/exclusion_grid.h"
#include "tools/offspring_list.h"
#include "tools/snd_mut.h"

namespace D = Declaration_Module;

namespace {

constexpr int BankCount = 3;

// Out-of-range choices give null, not an index past the bank table.
const ProgramRef* parentProgram(int bank, int program) {
  if (bank < 0 || bank >= BankCount || program < 0 || program >= D::BankSlots) return nullptr;
  return &D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(program)];
}

}  // namespace

void SndMut::GenR_Action(int index) {
  // A fixed seed makes a pass repeatable; a new engine is seeded on each call, so passes do not
  // share one stream.
  std::mt19937 random(randomSeed() ? randomSeed()() : std::random_device{}());
  // The protected bytes are excluded again on every pass, before the parent check, so a "Reset"
  // never lets them breed.
  for (int p : SoundDesign::ProtectedProgramBytes) ExcFPar[static_cast<size_t>(p)] = true;
  if (PrList[0]->selectedRow() < 0 || PrList[1]->selectedRow() < 0) {
    ProblemReport::show("Please select Parent 1 and 2!");
    return;
  }
  const ProgramRef* mother = parentProgram(GemBankM, GemProgM);
  const ProgramRef* father = parentProgram(GemBankD, GemProgD);
  const auto motherBytes = SoundDesign::bytesOf(mother ? mother->get() : nullptr);
  const auto fatherBytes = SoundDesign::bytesOf(father ? father->get() : nullptr);
  // the bank table always holds whole programs; a slot that does not is no parent
  if (!motherBytes || !fatherBytes) return;

  auto kids = std::make_unique<Breeding::Kids>();
  // The button index is taken as the mode, in the order of ModeCaptions. A failed pass returns and
  // leaves the current kids and list as they were.
  if (!Breeding::breed(static_cast<Breeding::Mode>(index), *motherBytes, *fatherBytes, ExcFPar, D::sp_min, D::sp_max,
                       random, *kids))
    return;
  std::vector<OffspringRow> rows;
  rows.reserve(Breeding::KidCount);
  for (int k = 0; k < Breeding::KidCount; ++k) {
    ProgramRef kid = SoundDesign::programOf((*kids)[static_cast<size_t>(k)]);
    // Kid k is numbered k + 1 and stored in MW_Kid[k], so the number finds the slot again after a
    // re-sort.
    rows.push_back({k + 1, ProgramGrids::rowName(kid.get())});
    D::MW_Kid[static_cast<size_t>(k)] = std::move(kid);
  }
  // Refilling resets the selection and the sort heading before the list grows to full height.
  Kids->rows().setRows(std::move(rows));
  Kids->show();
  Kids->resize(Kids->width(), FullListHeight);
  Kids->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Kids->setFocus();
  BevelButton3->show();
}

void SndMut::EXCL_Open(int index) {
  if (index < 0 || index >= ExclusionGroups::GroupCount) return;
  EXCL[static_cast<size_t>(index)]->setText(QString::fromStdString(D::SndGroup[static_cast<size_t>(index)]));
}

void SndMut::EXCL_Action(int index) {
  // Only the current model's groups change; for any other model, a click changes nothing.
  if (ModuleNew::DORUZ_MODEL == ModuleNew::DesktopModel) ExcludeParametersDK(index);
  if (ModuleNew::DORUZ_MODEL == ModuleNew::KeyboardModel) ExcludeParametersKB(index);
}

void SndMut::ExcludeParametersDK(int group) { excludeGroup(ModuleNew::DesktopModel, group); }

void SndMut::ExcludeParametersKB(int group) { excludeGroup(ModuleNew::KeyboardModel, group); }

// The group's bytes take the box's state, whatever single rows said before.
void SndMut::excludeGroup(int model, int group) {
  if (group < 0 || group >= ExclusionGroups::GroupCount) return;
  const bool on = EXCL[static_cast<size_t>(group)]->isChecked();
  for (int i : ExclusionGroups::bytesOf(model, group)) {
    ExcFPar[static_cast<size_t>(i)] = on;
    PPGrid->rows().setMark(i, on);
  }
}

void SndMut::SetParGrid() {
  std::vector<QString> labels;
  labels.reserve(Breeding::BredBytes);
  for (int i = 0; i < Breeding::BredBytes; ++i) labels.push_back(QString::fromStdString(D::SndLab[static_cast<size_t>(i)]));
  PPGrid->rows().setLabels(std::move(labels));
}

bool SndMut::PPGrid_CellClick(int row, int column) {
  // Column 1 is handled by PPGrid_CellAction instead; a click in any other column flips the byte's
  // flag and its mark together.
  if (row < 0 || row >= Breeding::BredBytes || column == 1) return false;
  const bool on = !ExcFPar[static_cast<size_t>(row)];
  ExcFPar[static_cast<size_t>(row)] = on;
  PPGrid->rows().setMark(row, on);
  return false;  // the grid goes on to select the row
}

void SndMut::PPGrid_CellAction(int row, int column) {
  if (row < 0 || row >= Breeding::BredBytes || column != 1) return;
  // Here the grid's own mark decides the flag.
  ExcFPar[static_cast<size_t>(row)] = PPGrid->rows().mark(row);
}

void SndMut::ResetC_Action() {
  // Only the bred bytes and the group boxes are cleared; the protected bytes are set again by the
  // next pass.
  for (int i = 0; i < Breeding::BredBytes; ++i) {
    ExcFPar[static_cast<size_t>(i)] = false;
    PPGrid->rows().setMark(i, false);
  }
  for (QCheckBox* box : EXCL) box->setChecked(false);
}
