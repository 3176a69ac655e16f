/*
 * Binds the phantom banks window's menu items to their handlers and carries out the file, load,
 * edit and MIDI commands on the current phantom bank and slot, P::PhantomBank and P::PhantomProg.
 * Each handler returns true once it has acted. A load from an instrument bank copies into the
 * phantom bank and then demands a save, restoring the kept state if no file is written. The
 * program commands write through Phantom_Module and mark the bank modified.
 */
#include <QTableWidget>
#include <array>

#include "banks/bank_transfers.h"
#include "banks/mod_pop.h"
#include "banks/renwin.h"
#include "base/menu_bar/menu_bindings.h"
#include "base/problem_report.h"
#include "core/files/phantom_module.h"
#include "core/library/program_clipboard.h"
#include "core/state/declaration_module.h"
#include "files/file_dialogs.h"
#include "files/phan_bar.h"
#include "files/phan_snd.h"
#include "tools/tools_links.h"

namespace D = Declaration_Module;
namespace P = Phantom_Module;

namespace {

// The enabling test of every binding below, so no item is ever disabled.
bool always() { return true; }

// Fifteen entries, one for each _..._Action handler PhanSnd declares, each tied to its menu item's
// name.
constexpr std::array<MenuBinding<PhanSnd>, 15> Bindings{{
    {"FileSaveAs", &PhanSnd::_FileSaveAs_Action, always},
    {"LoadFromProgramBankA", &PhanSnd::_LoadFromProgramBankA_Action, always},
    {"LoadFromGeneticsTopOffSpring", &PhanSnd::_LoadFromGeneticsTopOffSpring_Action, always},
    {"EditPaste", &PhanSnd::_EditPaste_Action, always},
    {"EditRename", &PhanSnd::_EditRename_Action, always},
    {"EditInsterInitialProgram", &PhanSnd::_EditInsterInitialProgram_Action, always},
    {"EditClearBank", &PhanSnd::_EditClearBank_Action, always},
    {"MIDIDumpBanktoBankA", &PhanSnd::_MIDIDumpBanktoBankA_Action, always},
    {"MIDIDumpBanktoBankB", &PhanSnd::_MIDIDumpBanktoBankB_Action, always},
    {"MIDIDumpBanktoBankC", &PhanSnd::_MIDIDumpBanktoBankC_Action, always},
    {"LoadFromProgramBankB", &PhanSnd::_LoadFromProgramBankB_Action, always},
    {"LoadFromProgramBankC", &PhanSnd::_LoadFromProgramBankC_Action, always},
    {"FileClose", &PhanSnd::_FileClose_Action, always},
    {"EditCopyX", &PhanSnd::_EditCopyX_Action, always},
    {"FileLoadBankData", &PhanSnd::_FileLoadBankData_Action, always},
}};

}  // namespace

// Hooks each binding's name on the window's menu bar to its handler and enabling test.
void PhanSnd::AddMenuHandlers() { MenuBindings::bind(bar_, this, Bindings); }

// Runs an item by its name, giving back what runMenuBinding reports for it.
bool PhanSnd::runMenuItem(const QString& name) { return runMenuBinding(Bindings, this, name); }

// ---- files ----

bool PhanSnd::_FileSaveAs_Action() {
  const int b = P::PhantomBank;
  // F_SAVE yields a path only when a file was written, and only then is the bank recorded as
  // saved; a cancelled dialog leaves its modified mark alone.
  if (const auto path = Files_Module::F_SAVE(Files_Module::PhantomBank, "", b)) P::bankSaved(b, *path);
  return true;
}

bool PhanSnd::_FileLoadBankData_Action() {
  // The file's bytes are parsed by the reader that PhantomWiring::install registers for
  // PhantomBank.
  Files_Module::F_LOAD(Files_Module::PhantomBank, "", P::PhantomBank);
  return true;
}

void PhanSnd::loadFrom(int instrumentBank) {
  const int b = P::PhantomBank;
  // Kept before the copy so that putBack can undo it.
  const P::KeptBank before = P::keep(b);
  P::copyInstrumentBank(instrumentBank, b);
  // A copy from the instrument stays only with a file of its own; a cancelled
  // or failed save leaves the bank, its mark and its row as they were.
  if (const auto path = Files_Module::F_SAVE(Files_Module::PhantomBank, "", b))
    P::bankSaved(b, *path);
  else
    P::putBack(before);
}

// Instrument banks A, B and C are indices 0, 1 and 2.
bool PhanSnd::_LoadFromProgramBankA_Action() { return loadFrom(0), true; }
bool PhanSnd::_LoadFromProgramBankB_Action() { return loadFrom(1), true; }
bool PhanSnd::_LoadFromProgramBankC_Action() { return loadFrom(2), true; }

bool PhanSnd::_LoadFromGeneticsTopOffSpring_Action() {
  // Without the genetics window or any offspring row there is nothing to take.
  if (!D::Win_GENE || TopOffspring::rowCount() == 0) {
    ProblemReport::show("Nothing to paste!");
    return true;
  }
  const int b = P::PhantomBank;
  // Capped by both the declared count and the vector's size, so the index stays in range: a count
  // of 8 with 5 stored takes 5.
  const int count = std::min<int>(D::TopKidsCount, static_cast<int>(D::TopKids.size()));
  // Filling starts at the current slot and stops at SlotCount, so 3 offspring with the current
  // slot two below the end fill only two slots; a null offspring leaves its slot untouched but
  // still uses it up.
  for (int i = 0, t = P::PhantomProg; i < count && t < P::SlotCount; ++i, ++t)
    if (const ProgramRef& kid = D::TopKids[static_cast<size_t>(i)]) P::putCopy(b, t, *kid);
  // Offspring taken in are edits too: leaving the bank must not drop them unasked.
  if (count > 0) P::markModified(b);
  return true;
}

bool PhanSnd::_FileClose_Action() {
  // Only hides; no bank is saved or dropped here.
  hide();
  return true;
}

// ---- edit ----

bool PhanSnd::_EditCopyX_Action() { return mnuCopy(), true; }
bool PhanSnd::_EditPaste_Action() { return mnuPaste(), true; }
bool PhanSnd::_EditRename_Action() { return mnuRename(), true; }

bool PhanSnd::_EditInsterInitialProgram_Action() {
  P::InstertInitialPrograms();
  return true;
}

bool PhanSnd::_EditClearBank_Action() {
  P::ClearPhantomBank(P::PhantomBank);
  return true;
}

// ---- MIDI ----

void PhanSnd::dumpTo(int instrumentBank) {
  // The instrument bank is 0-based here while the transmit window takes it 1-based: bank A, 0,
  // shows as 1.
  P::queueDump(instrumentBank, P::PhantomBank);
  BankTransfers::showTransmit(instrumentBank + 1);
}

bool PhanSnd::_MIDIDumpBanktoBankA_Action() { return dumpTo(0), true; }
bool PhanSnd::_MIDIDumpBanktoBankB_Action() { return dumpTo(1), true; }
bool PhanSnd::_MIDIDumpBanktoBankC_Action() { return dumpTo(2), true; }

// ---- program commands ----

void PhanSnd::AddBT_Action() {
  const int b = P::PhantomBank;
  // Without an edit program there is nothing to add.
  if (!D::EVL_EDIT) return;
  P::putCopy(b, P::PhantomProg, *D::EVL_EDIT);
  P::markModified(b);
}

void PhanSnd::mnuCopy() {
  const int b = P::PhantomBank;
  // Copy acts only when the current slot holds a program, though it is the selected rows that get
  // copied.
  if (P::isEmpty(b, P::PhantomProg)) return;
  // Cleared once, then each selected non-empty row is appended through ModPop; a row's index is
  // used as its slot number.
  ProgramClipboard::clear();
  for (int r = 0; r < LPrGrid->rowCount(); ++r)
    if (LPrGrid->item(r, 0)->isSelected() && !P::isEmpty(b, r)) ModPop::ProgramListMenu(ModPop::CopyPhantomProgram, b, r);
}

void PhanSnd::mnuPaste() {
  const ProgramRef first = D::COPY_PRG[0];
  // Paste needs a complete first clipboard entry; the entries then go to consecutive slots from
  // the current one, so 3 copies with slot 5 current fill 5, 6 and 7, skipping null entries and
  // slots past SlotCount.
  if (!first || !first->isComplete()) return;
  const int b = P::PhantomBank;
  for (int i = 0; i < D::COPY_PROG_COUNT; ++i) {
    const int t = P::PhantomProg + i;
    const ProgramRef& entry = D::COPY_PRG[static_cast<size_t>(i)];
    if (t >= P::SlotCount || !entry) continue;
    P::markModified(b);
    P::putCopy(b, t, *entry);
  }
}

void PhanSnd::mnuRename() {
  const int b = P::PhantomBank;
  const int s = P::PhantomProg;
  if (P::isEmpty(b, s)) return;
  // The "PH" tag sends the dialog's redraw to the PH hook set in PhantomWiring::install, which
  // rewrites this slot's row.
  renwin::Set_Rename(P::slot(b, s), b, s, QStringLiteral("PH"));
  // Whatever the dialog's outcome, so the next switch asks.
  P::markModified(b);
}

void PhanSnd::mnuInit() {
  // A fresh program is initialized and then copied into the current slot.
  Doruz_program initial;
  initial.INITIALIZE();
  P::putCopy(P::PhantomBank, P::PhantomProg, initial);
  P::markModified(P::PhantomBank);
}
