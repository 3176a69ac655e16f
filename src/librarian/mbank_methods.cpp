// The bank manager's methods: what selecting a row does, the clipboard, the
// renames, the push buttons and the bank and selection-mode choices.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "banks/bank_grid.h"
#include "banks/bank_transfer_links.h"
#include "banks/file_links.h"
#include "banks/mod_pop.h"
#include "banks/program_grids.h"
#include "banks/renwin.h"
#include "base/mesq.h"
#include "base/problem_report.h"
#include "base/trans_win.h"
#include "core/banks/bank_texts.h"
#include "core/library/library_transfers.h"
#include "core/library/program_clipboard.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/program_module.h"
#include "editor/edit_x.h"
#include "librarian/library_display.h"
#include "librarian/mbank.h"
#include "midi/program_send.h"

namespace D = Declaration_Module;
namespace L = PROG_Lib_Module;

namespace {

// Out-of-range banks or slots give nullptr rather than an index past the array, so callers test
// the pointer; for example, slot == SlotCount returns nullptr.
ProgramRef bankProgram(int bank, int slot) {
  if (bank < 0 || bank >= BankTexts::BankCount || slot < 0 || slot >= BankTexts::SlotCount) return nullptr;
  return D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
}

// The bank number becomes a letter, so bank 0 gives "Bank A" and bank 2 gives "Bank C".
std::string bankFileName(int bank) { return std::string("Bank ") + static_cast<char>('A' + bank); }

}  // namespace

// ---- selections ----

void MBANK::Change_BankSelection(int row) {
  // Does nothing for a negative row, an empty grid, or while Declarations::GONOT is set.
  if (row < 0 || PrGrid->rowCount() == 0 || Declarations::GONOT) return;
  const BankGridRow* r = PrGrid->rows().row(row);
  // The grid row's index is the slot, and rows whose index lies outside 0..SlotCount-1 are
  // ignored.
  if (!r || r->index < 0 || r->index >= BankTexts::SlotCount) return;
  // Both current-slot records follow the selection before the branch, so they update even when
  // nothing is sent.
  Program_Module::Cur_SPr = L::Cur_InBank = r->index;
  // With AutoA off the slot is only selected; with it on, a complete program is sent as the edit
  // program and SelectPrg is not called.
  if (!AutoA->isChecked()) {
    Program_Module::SelectPrg(shownBank_, r->index);
    return;
  }
  const ProgramRef p = bankProgram(shownBank_, r->index);
  if (!p || !p->isComplete()) return;
  // The guard lives until the end of the method, so it covers the whole send.
  Declarations::GonotGuard updating;
  ProgramSend::Send_Edit_Program(*p, false);
}

void MBANK::Change_LibSelection(int row) {
  if (row < 0 || LbGrid->rowCount() == 0) return;
  // A negative index means the row maps to no library entry.
  const int i = libraryIndexOfRow(row);
  if (i < 0) return;
  // Cur_InLib follows the row even when AutoL is off or the entry is incomplete.
  L::Cur_InLib = i;
  const ProgramRef p = L::entry(L::Cur_Cat, i);
  if (!AutoL->isChecked() || !p || !p->isComplete()) return;
  Declarations::GonotGuard updating;
  // This passes D::LIVEEDIT where the bank path passes false.
  ProgramSend::Send_Edit_Program(*p, D::LIVEEDIT);
}

// ---- clipboard ----

void MBANK::CopyFromBank() {
  // The clipboard is emptied first, so it ends up holding only this selection, added row by row in
  // selectedRows order.
  ProgramClipboard::clear();
  for (int row : PrGrid->selectedRows())
    if (const BankGridRow* r = PrGrid->rows().row(row))
      ModPop::ProgramListMenu(ModPop::CopyBankProgram, shownBank_, r->index);
}

void MBANK::PasteToBank() {
  const int first = PrGrid->selectedRow();
  const std::vector<ProgramRef> programs = ProgramClipboard::entries();
  // A paste needs a clipboard with a first entry, a selected row and at least one entry; the
  // programs are written from the selected row onward.
  if (!ProgramClipboard::first() || first < 0 || programs.empty()) return;
  const int bank = FindOutBank();
  QuestionBox::MOKBox(QString::fromStdString(
      LibraryTransfers::writeQuestion(bank, first, static_cast<int>(programs.size()), Declarations::NL)));
  // writeToBank gets D::OKSelect as it stands after the question box.
  writeToBank(programs, first, D::OKSelect, false);
}

void MBANK::mnuLCopyAction() {
  const std::vector<int> chosen = selectedLibraryIndexes();
  if (chosen.empty()) return;
  ProgramClipboard::clear();
  for (int i : chosen) ModPop::ProgramListMenu(ModPop::CopyLibraryProgram, L::Cur_Cat, i);
}

void MBANK::mnuLDelAction() {
  const std::vector<int> chosen = selectedLibraryIndexes();
  if (chosen.empty()) return;
  // The indexes are library indexes, not grid rows, and the category is shown again so the grid
  // drops the deleted entries.
  L::deleteItems(chosen, L::Cur_Cat);
  L::Libra_DisplayCat(L::Cur_Cat);
}

void MBANK::pasteClipboardToLibrary() {
  if (!ProgramClipboard::first()) return;
  L::addToCategory(ProgramClipboard::entries(), L::Cur_Cat);
}

// ---- renames ----

void MBANK::RenameB() {
  if (PrGrid->rowCount() == 0 || PrGrid->selectedRow() < 0) return;
  // The slot comes from currentSlot(), and bankProgram's range check covers a slot that is out of
  // range.
  const int slot = currentSlot();
  if (const ProgramRef p = bankProgram(shownBank_, slot)) renwin::Set_Rename(p, shownBank_, slot, QStringLiteral("BN"));
}

void MBANK::RenameL() {
  const int row = LbGrid->selectedRow();
  if (LbGrid->rowCount() == 0 || row < 0) return;
  const int i = libraryIndexOfRow(row);
  if (const ProgramRef p = L::entry(L::Cur_Cat, i)) renwin::Set_Rename(p, L::Cur_Cat, i, QStringLiteral("LL"));
}

// ---- genetics and new bank ----

void MBANK::CopyFromTopToLib() {
  if (D::Win_GENE == 0 || D::TopKidsCount <= 0) {
    ProblemReport::show("Nothing to paste!");
    return;
  }
  std::vector<ProgramRef> kids;
  // n is capped at the vector's size; for example, a TopKidsCount of 8 with 5 stored programs
  // copies 5, and null entries among them are skipped.
  const int n = std::min<int>(D::TopKidsCount, static_cast<int>(D::TopKids.size()));
  for (int k = 0; k < n; ++k)
    if (const ProgramRef& p = D::TopKids[static_cast<size_t>(k)]) {
      // the genetics list's own programs take the category from now on
      p->SetCat(L::Cur_Cat);
      kids.push_back(p);
    }
  L::addToCategory(kids, L::Cur_Cat);
  ModPop::AccessPRO(501);
}

bool MBANK::Bank_Warning() {
  // Case 1 returns true only if an F_SAVE hook exists and reports success; case 2 returns true
  // without saving; any other value returns false.
  switch (D::OKSelect) {
    case 1: {
      // the bank is replaced only once it is safe in a file
      auto& save = FileLinks::hooks().F_SAVE;
      return save && save(8, bankFileName(shownBank_), shownBank_, {});
    }
    case 2: return true;
    default: return false;
  }
}

// ---- buttons ----

void MBANK::PushB_Action(int index) {
  const int b = shownBank_;
  const FileLinks& files = FileLinks::hooks();
  const BankTransferLinks& transfers = BankTransferLinks::hooks();
  switch (index) {
    case 0: L::Libra_AddCurrent(); break;
    case 1:
      // A missing hook makes its button do nothing, and refreshButtons keeps such buttons
      // disabled.
      if (files.F_LOAD) files.F_LOAD(8, "", b);
      break;
    case 2:
      if (files.F_SAVE) files.F_SAVE(8, bankFileName(b), b, {});
      break;
    case 3:
      // The transfer hooks get the bank counted from 1, so shownBank_ 0 is passed as 1.
      if (transfers.startBankReceive) transfers.startBankReceive(b + 1);
      break;
    case 4:
      if (transfers.startBankTransmit) transfers.startBankTransmit(b + 1);
      break;
    case 5:
      if (files.F_LOAD) files.F_LOAD(10, "", 0);
      break;
    case 6:
      if (files.F_SAVE) files.F_SAVE(9, "", 0, {});
      break;
    case 7: L::Libra_NewLibrary(); break;
    default: break;
  }
}

void MBANK::PushB1_Action() {
  if (NoGo) return;
  if (const ProgramRef p = bankProgram(shownBank_, currentSlot())) editInEditor(*p);
}

void MBANK::PushB2_Action() {
  const int row = LbGrid->selectedRow();
  if (LbGrid->rowCount() == 0 || row < 0) return;
  if (const ProgramRef p = L::entry(L::Cur_Cat, libraryIndexOfRow(row))) editInEditor(*p);
}

void MBANK::editInEditor(const Doruz_program& program) {
  // The program is sent before the manager hides, and the shared editor is then shown, raised and
  // activated so it takes focus.
  ProgramSend::Send_Edit_Program(program, true);
  hide();
  EditX* editor = EditX::shared();
  editor->show();
  editor->raise();
  editor->activateWindow();
}

void MBANK::initializeCurrentSlot() {
  Doruz_program initial;
  // A default program from INITIALIZE overwrites the shown bank's current slot.
  initial.INITIALIZE();
  ProgramSend::Send_Write_Program(initial, shownBank_, currentSlot());
}

void MBANK::RadioButton1_Action(int) {
  // Only RadioButton1[0] decides, and the int argument is ignored; both grids always get the same
  // dragging state.
  const bool dragging = RadioButton1[0]->isChecked();
  PrGrid->setRowDragging(dragging);
  LbGrid->setRowDragging(dragging);
}

void MBANK::BankButton_Action(int index) {
  if (index < 0 || index >= BankTexts::BankCount) return;
  // The shown bank and Program_Module::Cur_SBn change together, then every bank display is
  // redrawn.
  Program_Module::Cur_SBn = shownBank_ = index;
  Bank_DisplayAll();
}

bool MBANK::ChangeTrans_MouseDown() {
  TransWin::open(this, TransparencySlot);
  // Always returns false, after opening the transparency window.
  return false;
}

void MBANK::refreshButtons() {
  const FileLinks& files = FileLinks::hooks();
  const BankTransferLinks& transfers = BankTransferLinks::hooks();
  // The enabling mirrors PushB_Action: buttons 1 and 5 need F_LOAD, 2 and 6 need F_SAVE, and 3 and
  // 4 need their transfer hooks, while buttons 0 and 7 are left as they are.
  for (int i : {1, 5}) PushB[static_cast<size_t>(i)]->setEnabled(static_cast<bool>(files.F_LOAD));
  for (int i : {2, 6}) PushB[static_cast<size_t>(i)]->setEnabled(static_cast<bool>(files.F_SAVE));
  PushB[3]->setEnabled(static_cast<bool>(transfers.startBankReceive));
  PushB[4]->setEnabled(static_cast<bool>(transfers.startBankTransmit));
}
