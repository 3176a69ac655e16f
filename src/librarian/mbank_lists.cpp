// The bank manager's lists, category labels and arrows: selection, the
// contextual menus, program drags out of the lists and drops onto the lists
// and the labels.

#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "banks/bank_grid.h"
#include "banks/program_grids.h"
#include "base/mesq.h"
#include "core/banks/bank_texts.h"
#include "core/library/category_names.h"
#include "core/library/library_transfers.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/drag_marker.h"
#include "core/state/program_module.h"
#include "librarian/drop_write_status.h"
#include "librarian/library_display.h"
#include "librarian/mbank.h"
#include "librarian/mbank_controls.h"
#include "midi/program_send.h"

namespace D = Declaration_Module;
namespace L = PROG_Lib_Module;

namespace {

// The size is passed explicitly because a string_view need not end in a null byte.
QString markerText(std::string_view marker) {
  return QString::fromLatin1(marker.data(), static_cast<qsizetype>(marker.size()));
}

bool is(const QString& marker, std::string_view name) { return marker == markerText(name); }

// Only the BankPreset, TopOffspring and TheKid markers count here; a library-row drag (LibPanel)
// moves programs and is handled on its own.
bool copiesIn(const QString& marker) {
  return is(marker, DragMarker::BankPreset) || is(marker, DragMarker::TopOffspring) || is(marker, DragMarker::TheKid);
}

// A drop does anything only once some drag of this run has carried a program.
bool somethingDragged() { return !D::drag_prg.empty() && D::drag_prg[0] != nullptr; }

// The programs the current drag carries, in order.
std::vector<ProgramRef> carried() {
  std::vector<ProgramRef> programs;
  // The loop is bounded by the smaller of the drag count and the vector size, and null entries are
  // skipped. With a count of 3 and a vector of 2, only entries 0 and 1 are read.
  const int n = std::min<int>(Program_Module::drag_prg_count, static_cast<int>(D::drag_prg.size()));
  for (int i = 0; i < n; ++i)
    if (const ProgramRef& p = D::drag_prg[static_cast<size_t>(i)]) programs.push_back(p);
  return programs;
}

}  // namespace

// ---- bank list ----

void MBANK::PrGrid_Change() {
  // While Declarations::GONOT is set, a selection change does nothing.
  if (Declarations::GONOT) return;
  const int row = PrGrid->selectedRow();
  if (PrGrid->rowCount() == 0 || row < 0) return;
  Change_BankSelection(row);
}

QString MBANK::PrGrid_DragRow(int) {
  // The count is reset so that only this drag's rows are gathered. Rows whose slot index falls
  // outside 0..SlotCount-1 are skipped, and an empty marker comes back when no program was
  // gathered.
  Program_Module::drag_prg_count = 0;
  const auto& bank = D::EVL_PROG[static_cast<size_t>(shownBank_)];
  for (int row : PrGrid->selectedRows())
    if (const BankGridRow* r = PrGrid->rows().row(row); r && r->index >= 0 && r->index < BankTexts::SlotCount)
      Program_Module::DragProgram(bank[static_cast<size_t>(r->index)]);
  return Program_Module::drag_prg_count > 0 ? markerText(DragMarker::BankPreset) : QString();
}

void MBANK::PrGrid_DropObject(const QString& marker, int row) {
  if (!somethingDragged()) return;
  const int slot = dropSlot(row);
  // A LibPanel drag with exactly one selected library row takes the same single-program path as
  // these two markers.
  const bool single = is(marker, DragMarker::TopOffspring) || is(marker, DragMarker::TheKid);
  const std::vector<int> chosen = is(marker, DragMarker::LibPanel) ? selectedLibraryIndexes() : std::vector<int>{};
  // One program is written straight to the slot without any question; drag_prg[0] is the program
  // the drag carried.
  if (single || chosen.size() == 1) {
    makeCurrentRow(row);
    ProgramSend::Send_Write_Program(*D::drag_prg[0], shownBank_, slot);
    return;
  }
  // Any other marker with no library selection ends here, so a bank-list drag dropped back onto
  // the bank list does nothing.
  if (chosen.empty()) return;
  QuestionBox::MqBOX(QString::fromStdString(
      LibraryTransfers::dropQuestion(slot, static_cast<int>(chosen.size()), Declarations::NL)));
  // MqBOX leaves its answer in D::OKSelect.
  const int answer = D::OKSelect;
  if (answer != 1 && answer != 2) return;  // Cancel leaves the current slot too
  makeCurrentRow(row);
  // The selected library programs are written, not the drag's own list. Three selected rows
  // dropped on the row of slot 10 fill slots 10, 11 and 12.
  writeToBank(selectedLibraryPrograms(), slot, answer, true);
}

std::optional<int> MBANK::slotOfRow(int row) const {
  const BankGridRow* r = PrGrid->rows().row(row);
  // A row with no valid slot gives nothing, so dropSlot falls back to the current slot and
  // makeCurrentRow leaves the selection alone.
  if (!r || r->index < 0 || r->index >= BankTexts::SlotCount) return std::nullopt;
  return r->index;
}

int MBANK::dropSlot(int row) const { return slotOfRow(row).value_or(currentSlot()); }

void MBANK::makeCurrentRow(int row) {
  const std::optional<int> slot = slotOfRow(row);
  if (!slot) return;
  // Cur_SPr too: each activation puts the current slot back on it
  Program_Module::Cur_SPr = L::Cur_InBank = *slot;
  PrGrid->setSelectedRow(row);
}

bool MBANK::PrGrid_MouseDown(bool contextual, QPoint globalPos) {
  // Any press clears the carried count, so carried() never sees programs left over from an earlier
  // drag.
  Program_Module::drag_prg_count = 0;
  if (!contextual) return false;
  // PopMenu's result is an index in prGridMenuItems order; any index outside 0..3 does nothing.
  PrGrid_MenuAction(Program_Module::PopMenu(prGridMenuItems(), globalPos));
  return true;
}

QStringList MBANK::prGridMenuItems() {
  return {QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Rename"), QStringLiteral("Initialize")};
}

void MBANK::PrGrid_MenuAction(int item) {
  switch (item) {
    case 0: CopyFromBank(); break;
    case 1: PasteToBank(); break;
    case 2: RenameB(); break;
    case 3: initializeCurrentSlot(); break;
    default: break;
  }
}

// ---- library list ----

void MBANK::LbGrid_Change() {
  if (Declarations::GONOT) return;
  const int row = LbGrid->selectedRow();
  if (LbGrid->rowCount() == 0 || row < 0) return;
  Change_LibSelection(row);
}

QString MBANK::LbGrid_DragRow(int row) {
  const int i = libraryIndexOfRow(row);
  // If DragProgram fails, no drag starts. DragPosition keeps the source index so that
  // CatN_DropObject can delete that entry after a single-program move.
  if (!Program_Module::DragProgram(L::entry(L::Cur_Cat, i))) return {};
  L::DragPosition = i;
  return markerText(DragMarker::LibPanel);
}

void MBANK::LbGrid_DropObject(const QString& marker) {
  // Only copy markers add programs, so a library drag dropped back onto its own list does nothing.
  if (!somethingDragged() || !copiesIn(marker)) return;
  L::addToCategory(carried(), L::Cur_Cat);
}

bool MBANK::LbGrid_MouseDown(bool contextual, QPoint globalPos) {
  Program_Module::drag_prg_count = 0;
  if (!contextual) return false;
  LbGrid_MenuAction(Program_Module::PopMenu(lbGridMenuItems(), globalPos));
  return true;
}

QStringList MBANK::lbGridMenuItems() {
  // The "-" entry is a separator at index 5, which puts Select All at 6; case 5 does nothing.
  return {QStringLiteral("Copy"),   QStringLiteral("Paste"), QStringLiteral("Cut"),       QStringLiteral("Delete"),
          QStringLiteral("Rename"), QStringLiteral("-"),     QStringLiteral("Select All")};
}

void MBANK::LbGrid_MenuAction(int item) {
  switch (item) {
    case 0: mnuLCopyAction(); break;
    case 1: pasteClipboardToLibrary(); break;
    case 2:
      // Cut copies before it deletes, so the programs are on the clipboard before they leave the
      // category.
      mnuLCopyAction();
      mnuLDelAction();
      break;
    case 3: mnuLDelAction(); break;
    case 4: RenameL(); break;
    case 6: LbGrid->selectAll(); break;
    default: break;
  }
}

// ---- category labels ----

bool MBANK::CatN_MouseDown(int k) {
  // Any rename field still showing is hidden before another category is displayed.
  EditCat->hide();
  L::Libra_DisplayCat(k);
  LbGrid->scrollToTop();
  return true;
}

void MBANK::CatN_DropObject(int k, const QString& marker) {
  if (!somethingDragged() || k < 0 || k >= L::CategoryCount) return;
  // Copies are added to category k even when k is the current category, and the carried count is
  // cleared afterwards.
  if (copiesIn(marker)) {
    L::addToCategory(carried(), k);
    Program_Module::drag_prg_count = 0;
    return;
  }
  // A library drag dropped onto its own category does nothing.
  if (!is(marker, DragMarker::LibPanel) || k == L::Cur_Cat) return;
  const std::vector<int> chosen = selectedLibraryIndexes();
  if (chosen.empty()) return;
  L::AddTally tally;
  // With one row selected, the carried program is added to k and its source entry is deleted only
  // if the add counted as added. If category k is full, the program stays where it was.
  if (chosen.size() == 1) {
    // the program the drag carried, and the row it started from
    Program_Module::drag_prg_count = 0;
    tally.count(L::AddPresetToLibLg(*D::drag_prg[0], k));
    if (tally.added == 1) L::Libra_DeleteItemS(L::DragPosition, L::Cur_Cat);
  } else {
    // With several rows selected, moveToCategory moves them all and returns the tally that
    // showMove reports.
    tally = LibraryTransfers::moveToCategory(L::Cur_Cat, chosen, k);
  }
  L::showMove(L::Cur_Cat, k, tally);
}

bool MBANK::CatNu_MouseDown(int k) {
  markCategory(k);
  return true;
}

void MBANK::CatArr_MouseUp() { CatN_DblClick(L::Cur_Cat); }

void MBANK::CatN_DblClick(int k) {
  if (k < 0 || k >= L::CategoryCount) return;
  const QLabel* label = CatN[static_cast<size_t>(k)];
  // The field covers the position of label k and is 22 pixels high.
  EditCat->setGeometry(label->x(), label->y(), label->width(), 22);
  RenTxTNo = L::Cur_Cat;
  // The name and label saved here are what EditCat_Escape puts back.
  if (RenTxTNo >= 0 && RenTxTNo < L::CategoryCount) {
    nameBeforeRename_ = L::CatLabel[static_cast<size_t>(RenTxTNo)];
    labelBeforeRename_ = CatN[static_cast<size_t>(RenTxTNo)]->text();
  }
  // The label text is trimmed before it goes into the field.
  EditCat->setText(label->text().trimmed());
  EditCat->show();
  EditCat->raise();
  EditCat->setFocus(Qt::OtherFocusReason);
}

void MBANK::EditCat_GotFocus() { NoGo = true; }

void MBANK::EditCat_LostFocus() {
  EditCat->hide();
  NoGo = false;
}

void MBANK::EditCat_TextEdited(const QString& text) {
  if (RenTxTNo < 0 || RenTxTNo >= L::CategoryCount) return;
  // Every open view that shows the category's name follows each key typed.
  CategoryNames::rename(RenTxTNo, text.toLatin1().toStdString());
  // The label is read back from CatLabel rather than from the typed text, because the label of
  // category 0 reads differently from its name.
  CatN[static_cast<size_t>(RenTxTNo)]->setText(QString::fromLatin1(L::CatLabel[static_cast<size_t>(RenTxTNo)]));
}

void MBANK::EditCat_Return() {
  NoGo = false;
  EditCat->hide();
  // A hidden field may keep the focus; what is typed next is the window's again.
  setFocus(Qt::OtherFocusReason);
}

void MBANK::EditCat_Escape() {
  // The name followed every key typed, so giving the rename up must undo that.
  if (RenTxTNo >= 0 && RenTxTNo < L::CategoryCount) {
    CategoryNames::rename(RenTxTNo, nameBeforeRename_);
    CatN[static_cast<size_t>(RenTxTNo)]->setText(labelBeforeRename_);
  }
  EditCat_Return();
}

// ---- arrows ----

void MBANK::SSCommand1_Action(int index) {
  const int bank = FindOutBank();
  // Without a selected bank row, none of the three arrows does anything.
  if (PrGrid->selectedRow() < 0) return;
  switch (index) {
    case 0: {
      std::vector<int> targets;
      // Arrow 0 copies the slot of every selected bank row into the current category.
      for (int row : PrGrid->selectedRows())
        if (const BankGridRow* r = PrGrid->rows().row(row)) targets.push_back(r->index);
      L::showChange(L::Cur_Cat, LibraryTransfers::bankToLibrary(bank, targets, L::Cur_Cat));
      break;
    }
    case 1: {
      const std::vector<int> chosen = selectedLibraryIndexes();
      if (chosen.empty()) return;
      const int first = PrGrid->selectedRow();
      QuestionBox::MOKBox(QString::fromStdString(
          LibraryTransfers::writeQuestion(bank, first, static_cast<int>(chosen.size()), Declarations::NL)));
      // MOKBox leaves its answer in D::OKSelect, and writeToBank ignores any answer other than 1
      // or 2. No progress is shown.
      writeToBank(selectedLibraryPrograms(), first, D::OKSelect, false);
      break;
    }
    case 2: {
      // Arrow 2 moves the selected library rows to the category marked by Cur_MoveTo; when that is
      // the current category, nothing happens.
      if (L::Cur_Cat == Cur_MoveTo) return;
      const std::vector<int> chosen = selectedLibraryIndexes();
      if (chosen.empty()) return;
      L::showMove(L::Cur_Cat, Cur_MoveTo, LibraryTransfers::moveToCategory(L::Cur_Cat, chosen, Cur_MoveTo));
      break;
    }
    default: break;
  }
}

void MBANK::writeToBank(const std::vector<ProgramRef>& programs, int firstSlot, int answer, bool progress) {
  if (answer != 1 && answer != 2) return;
  const int bank = shownBank_;
  std::optional<DropWriteStatus> status;
  // Progress is shown only when writing to the instrument; an answer of NO, which stores to the
  // table only, shows none.
  if (progress && answer == 1) status.emplace(this);
  // The loop runs over the target slots, and consecutiveSlots never goes past the bank's last
  // slot, so programs beyond the end are dropped.
  const std::vector<int> targets = LibraryTransfers::consecutiveSlots(firstSlot, static_cast<int>(programs.size()));
  for (size_t k = 0; k < targets.size(); ++k) {
    // A null program skips its slot and leaves it unchanged.
    if (!programs[k]) continue;
    if (answer == 1) {
      ProgramSend::Send_Write_Program(*programs[k], bank, targets[k]);
      if (status) status->written(targets[k]);
    } else {
      // On NO, the program goes into the bank table, its bank-list row is redrawn, and nothing is
      // sent.
      ProgramSend::PUSHpr(*programs[k], bank, targets[k]);
      Program_Module::BankList(bank, targets[k]);
    }
  }
  if (status) status->allWritten();
}
