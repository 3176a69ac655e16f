/*
 * Holds 100 phantom banks of 128 program slots in memory, each tied to a bank file whose path is
 * kept in BankPaths and saved to a list file in the data folder. The window is reached only
 * through the View hooks, and each hook is checked before it is called. ChangePhanBank asks before
 * a modified bank is left, may save it to PhantomPath, and then has Display_Phantom reload the new
 * bank from its file. A bank's mark in PhantomBankChg is cleared when the bank is loaded, cleared,
 * or its file is written. The registration puts all of this state back to its start values.
 */
#include "core/files/phantom_module.h"

#include <filesystem>

#include "core/files/library_file.h"
#include "core/files/program_bank_file.h"
#include "core/files/whole_file.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_format.h"

namespace Phantom_Module {
namespace {

// These values match askSave's answers 0, 1 and 2.
enum Answer { Cancel = 0, Yes = 1, No = 2 };

// The path list file could not be read nor moved aside: closing the window
// must not write over the paths it may hold.
bool keepListFile = false;

// Resetting mPhantomBank to -1 makes the next ChangePhanBank show its bank without asking
// anything.
ProgramState::Registration reg{[] {
  keepListFile = false;
  for (Bank& bank : PHANP) bank.fill(nullptr);
  PhantomBank = 0;
  mPhantomBank = -1;
  PhantomProg = 0;
  PhantomBankChg.fill(false);
  PhantomPath.clear();
  BankPaths = {};
  view() = View{};
}};

void tell(const std::string& text) {
  if (view().tell) view().tell(text);
}

void showSlot(int bank, int slot) {
  if (view().slotRow) view().slotRow(bank, slot);
}

// No bounds check here; every caller validates the bank and slot first.
ProgramRef& at(int bank, int slot) { return PHANP[static_cast<size_t>(bank)][static_cast<size_t>(slot)]; }

// Every slot gets a new empty record; rows and the modified mark follow.
void emptySlots(int bank) {
  for (int s = 0; s < SlotCount; ++s) {
    at(bank, s) = newProgram();
    showSlot(bank, s);
  }
}

// The shown bank being left: its contents go to the file it is saved to.
void saveLeftBank(int bank) {
  // Save_Phantom_Bank gives no content when no slot holds a program, and then only its message is
  // shown. PhantomPath still names the left bank's file because mPhantomBank has not changed yet.
  // When the write fails, the modified mark stays set.
  const BankContents contents = Save_Phantom_Bank(bank);
  if (contents.content.empty()) {
    tell(contents.message);
    return;
  }
  const std::string path = PhantomPath;
  if (path.empty() || !WholeFile::write(path, contents.content)) {
    tell(" Bad file path - changes NOT saved!");
    return;
  }
  bankSaved(bank, path);
  tell("Changes saved");
}

}  // namespace

View& view() {
  static View v;
  return v;
}

bool validBank(int bank) { return bank >= 0 && bank < BankCount; }
bool validSlot(int slot) { return slot >= 0 && slot < SlotCount; }

ProgramRef slot(int bank, int slot) { return validBank(bank) && validSlot(slot) ? at(bank, slot) : nullptr; }

bool isEmpty(int bank, int s) {
  const ProgramRef p = slot(bank, s);
  return !p || !p->isComplete();
}

void markModified(int bank) {
  if (validBank(bank)) PhantomBankChg[static_cast<size_t>(bank)] = true;
}

// PhantomBank is set before the question, so Cancel has to put it back and restore the list's
// selection. The first call only shows the bank. A "No" answer, or a save that fails, still
// switches banks; the left bank keeps its mark, and its in-memory changes give way to its file the
// next time it is shown.
void ChangePhanBank(int bank) {
  if (!validBank(bank)) return;
  PhantomBank = bank;
  if (mPhantomBank == -1) {
    mPhantomBank = bank;
    PhantomPath = BankPaths[static_cast<size_t>(bank)];
    Display_Phantom(bank);
    return;
  }
  if (bank == mPhantomBank) return;
  const int left = mPhantomBank;
  if (PhantomBankChg[static_cast<size_t>(left)]) {
    const std::string question = "Save changes in the bank " + ZIZ_FileL_Module::GetFileName(PhantomPath);
    const int answer = view().askSave ? view().askSave(question) : Cancel;
    if (answer == Cancel) {
      PhantomBank = left;
      if (view().selectRow) view().selectRow(left);
      return;
    }
    if (answer == Yes) saveLeftBank(left);
  }
  mPhantomBank = bank;
  PhantomPath = BankPaths[static_cast<size_t>(bank)];
  Display_Phantom(bank);
}

void Display_Phantom(int bank) {
  if (!validBank(bank)) return;
  // A row without a file shows an empty bank.
  if (PhantomPath.empty()) {
    ClearPhantomBank(bank);
    return;
  }
  const FileReadResult file = WholeFile::read(PhantomPath);
  // ClearPhantomBank also empties the row's path, so the list file stops naming a file that could
  // not be read.
  if (!file.ok || file.data.empty()) {
    tell("Cannot locate file: " + Declarations::NL + PhantomPath);
    ClearPhantomBank(bank);
    return;
  }
  // What was in memory (unsaved changes the user chose not to keep) gives
  // way to the file, also in slots the file does not fill.
  emptySlots(bank);
  // If Load_Phantom_Bank refuses the file, the slots stay empty and unmarked, and the row keeps
  // its path.
  PhantomBankChg[static_cast<size_t>(bank)] = false;
  Load_Phantom_Bank(file.data, bank, PhantomPath);
}

void ClearPhantomBank(int bank) {
  if (!validBank(bank)) return;
  emptySlots(bank);
  PhantomBankChg[static_cast<size_t>(bank)] = false;
  LogPhantomPath("", bank);
}

// Each slot that gets filled marks the bank modified; the result tells whether any slot was
// filled.
bool fillEmptySlots(int bank) {
  if (!validBank(bank)) return false;
  bool filled = false;
  for (int s = 0; s < SlotCount; ++s) {
    if (!isEmpty(bank, s)) continue;
    ProgramRef p = newProgram();
    p->INITIALIZE();
    at(bank, s) = p;
    filled = true;
    markModified(bank);
    showSlot(bank, s);
  }
  return filled;
}

void InstertInitialPrograms() { fillEmptySlots(PhantomBank); }

void copyInstrumentBank(int instrumentBank, int bank) {
  // A null source slot leaves a new empty record in that slot. The modified mark is not set here.
  if (!validBank(bank) || instrumentBank < 0 || instrumentBank > 2) return;
  for (int s = 0; s < SlotCount; ++s) {
    ProgramRef p = newProgram();
    if (const ProgramRef& source = Declaration_Module::EVL_PROG[static_cast<size_t>(instrumentBank)][static_cast<size_t>(s)])
      p->CopyFrom(*source);
    at(bank, s) = p;
    showSlot(bank, s);
  }
}

// A bank outside the store gives bank -1, which putBack ignores.
KeptBank keep(int bank) {
  if (!validBank(bank)) return {};
  return {bank, PHANP[static_cast<size_t>(bank)], PhantomBankChg[static_cast<size_t>(bank)]};
}

void putBack(const KeptBank& kept) {
  if (!validBank(kept.bank)) return;
  PHANP[static_cast<size_t>(kept.bank)] = kept.programs;
  PhantomBankChg[static_cast<size_t>(kept.bank)] = kept.modified;
  for (int s = 0; s < SlotCount; ++s) showSlot(kept.bank, s);
}

int queueDump(int instrumentBank, int bank) {
  // The queue is cleared even for an invalid bank, so the caller sees 0 and an empty queue. The
  // count is whatever Format_Program_Set added to the queue.
  ZIZ_Format::Q_BANK_Q.clear();
  if (!validBank(bank)) return 0;
  for (int s = 0; s < SlotCount; ++s)
    if (!isEmpty(bank, s)) ZIZ_Format::Format_Program_Set(*at(bank, s), instrumentBank, s);
  return static_cast<int>(ZIZ_Format::Q_BANK_Q.size());
}

void putCopy(int bank, int s, const Doruz_program& source) {
  if (!validBank(bank) || !validSlot(s)) return;
  ProgramRef p = newProgram();
  p->CopyFrom(source);
  at(bank, s) = p;
  showSlot(bank, s);
}

void LogPhantomPath(const std::string& path, int row) {
  if (!validBank(row)) return;
  BankPaths[static_cast<size_t>(row)] = path;
  // The shown bank's saves go to the file its row names now.
  if (row == mPhantomBank) PhantomPath = path;
  if (view().pathRow) view().pathRow(row);
}

std::string listFilePath() { return Declarations::App_App_Path + PhantomListFile::FileName; }

// Any mode other than "R" or "W" does nothing.
void ReadWritePHAN(const std::string& mode) {
  const std::string path = listFilePath();
  if (mode == "R") {
    std::error_code ec;
    // The error_code form does not throw, and a list that does not exist yet is skipped without a
    // message.
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    const FileReadResult file = WholeFile::read(path);
    if (!file.ok) {
      // A list that is there but cannot be read would be written over with
      // this run's paths: it is moved aside first, and the user told.
      if (!there) return;
      const WholeFile::KeptAside kept = WholeFile::keepAside(path);
      // keepListFile is set only when the move failed, so "W" will not overwrite the unreadable
      // list.
      keepListFile = !kept;
      tell(file.message + " The phantom banks start without their files." + WholeFile::keptAsideNote(kept));
      return;
    }
    const PhantomListFile::Paths paths = PhantomListFile::read(file.data);
    // Every row is set, so rows that are missing from the file become empty.
    for (int r = 0; r < BankCount; ++r) LogPhantomPath(paths[static_cast<size_t>(r)], r);
  } else if (mode == "W") {
    if (keepListFile) return;
    if (const FileWriteResult saved = WholeFile::writeText(path, PhantomListFile::write(BankPaths)); !saved)
      tell(saved.message);
  }
}

BankContents Save_Phantom_Bank(int bank) {
  if (!validBank(bank)) return {};
  bool any = false;
  // The loop stops at the first slot that holds a program.
  for (int s = 0; s < SlotCount && !any; ++s) any = !isEmpty(bank, s);
  if (!any) return {{}, "Nothing to save."};
  // Filling sets the modified mark, and it stays until bankSaved is told the file was written.
  fillEmptySlots(bank);
  ZIZ_FileL_Module::ProgramBankBuild built = ZIZ_FileL_Module::buildProgramBankFile(PHANP[static_cast<size_t>(bank)], 0);
  return {std::move(built.content), std::move(built.message)};
}

bool Load_Phantom_Bank(const Bytes& data, int bank, const std::string& path) {
  if (!validBank(bank)) return false;
  const ZIZ_FileL_Module::ProgramBankRead file = ZIZ_FileL_Module::readProgramBankFile(data);
  if (!file.ok) {
    tell(file.message);
    return false;
  }
  // Any entry that is not exactly 256 bytes leaves a new empty record in its slot.
  for (int s = 0; s < SlotCount; ++s) {
    const Bytes& program = file.programs[static_cast<size_t>(s)];
    ProgramRef p = newProgram();
    if (program.size() == Doruz_program::ProgramDataSize) p->SetData(program);
    at(bank, s) = p;
    showSlot(bank, s);
  }
  // The path is logged and the mark cleared only once the whole file was accepted.
  LogPhantomPath(path, bank);
  PhantomBankChg[static_cast<size_t>(bank)] = false;
  return true;
}

void bankSaved(int bank, const std::string& path) {
  if (!validBank(bank)) return;
  PhantomBankChg[static_cast<size_t>(bank)] = false;
  LogPhantomPath(path, bank);
}

}  // namespace Phantom_Module
