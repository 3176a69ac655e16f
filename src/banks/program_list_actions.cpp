/*
 * Carries out the commands of the program-list context menu. canAct decides each command's
 * availability from which hooks are set, and ProgramListMenu checks it again before acting, so a
 * command without its hook does nothing. Bank writes and edit-buffer sends go through
 * BankTransferLinks hooks, and saves and loads go through FileLinks hooks. The copy commands add
 * to ProgramClipboard. Menu_Paste_Program_Single puts the first clipboard entry into the current
 * slot directly.
 */
#include <utility>

#include "banks/bank_transfer_links.h"
#include "banks/file_links.h"
#include "banks/mod_pop.h"
#include "banks/program_grids.h"
#include "banks/renwin.h"
#include "core/banks/bank_texts.h"
#include "core/files/phantom_module.h"
#include "core/library/library_store.h"
#include "core/library/program_clipboard.h"
#include "core/state/declaration_module.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "midi/program_send.h"

namespace D = Declaration_Module;

namespace {

// Returns null both for a slot outside the table and for an empty slot.
ProgramRef bankSlot(int bank, int index) {
  if (bank < 0 || bank >= BankTexts::BankCount || index < 0 || index >= BankTexts::SlotCount) return nullptr;
  return D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(index)];
}

// A separate program, so later edits to the copy never reach the source.
ProgramRef copyOf(const Doruz_program& source) {
  auto copy = newProgram();
  copy->CopyFrom(source);
  return copy;
}

ProgramRef initialProgram() {
  auto p = newProgram();
  p->INITIALIZE();
  return p;
}

void writeSlot(const Doruz_program& program, int bank, int slot) {
  // With no write hook set, nothing is written.
  if (auto& write = BankTransferLinks::hooks().writeProgram) write(program, bank, slot);
}

void sendEdit(const Doruz_program& program) {
  if (auto& send = BankTransferLinks::hooks().sendEditProgram) send(program);
}

void saveSingle(const ProgramRef& program) {
  auto& save = FileLinks::hooks().F_SAVE;
  if (!save || !program) return;
  // The program reaches the save hook as its edit dump, together with its name.
  save(11, program->Name(), 0, ProgramSend::Edit_Dump(*program));
}

void pasteIntoBank(int bank, int first) {
  if (bank < 0 || bank >= BankTexts::BankCount) return;
  // a copy of the count: a write must not change how many are pasted
  const int count = D::COPY_PROG_COUNT;
  // Bounded by the count and by COPY_PRG's size. Slots past the bank's end are skipped: first 126
  // with count 4 writes slots 126 and 127 only. Empty entries are skipped too.
  for (int i = 0; i < count && static_cast<size_t>(i) < D::COPY_PRG.size(); ++i) {
    const int slot = first + i;
    if (slot < 0 || slot >= BankTexts::SlotCount) continue;
    if (const ProgramRef entry = D::COPY_PRG[static_cast<size_t>(i)]) writeSlot(*entry, bank, slot);
  }
}

}  // namespace

namespace ModPop {

bool canAct(int code) {
  // The copy commands are always available; the rest depend on the hook they use.
  switch (code) {
    case CopyBankProgram:
    case CopyEditProgram:
    case CopyLibraryProgram:
    case CopyPhantomProgram: return true;
    case PasteSingle:
    case InitializeEditBuffer:
    case EditCurrentProgram: return BankTransferLinks::canSendEdit();
    case PasteIntoBank:
    case InitializeSlot:
    case RenameBankProgram: return BankTransferLinks::canWrite();
    case SaveBankProgram:
    case SaveEditProgram: return static_cast<bool>(FileLinks::hooks().F_SAVE);
    case LoadProgramFile:
    case LoadProgramFileToo: return static_cast<bool>(FileLinks::hooks().F_LOAD);
    default: return false;
  }
}

void ProgramListMenu(int code, int bank, int index) {
  if (!canAct(code)) return;
  switch (code) {
    // Bank, library and phantom copies append to the clipboard; the edit copy below clears it
    // first.
    case CopyBankProgram: ProgramClipboard::append(bankSlot(bank, index)); break;
    case CopyLibraryProgram: ProgramClipboard::append(PROG_Lib_Module::entry(bank, index)); break;
    case CopyPhantomProgram: ProgramClipboard::append(Phantom_Module::slot(bank, index)); break;
    case CopyEditProgram:
      if (!D::EVL_EDIT) break;
      ProgramClipboard::clear();
      ProgramClipboard::append(D::EVL_EDIT);
      break;
    case PasteSingle: Window_Menus::Menu_Paste_Program_Single(); break;
    case PasteIntoBank: pasteIntoBank(bank, index); break;
    case SaveBankProgram: saveSingle(bankSlot(bank, index)); break;
    case LoadProgramFile:
    // Both load commands make the same call to the load hook.
    case LoadProgramFileToo: FileLinks::hooks().F_LOAD(11, "", 0); break;
    case InitializeSlot:
      // Only an existing slot is reset, by writing a fresh initial program through the write hook.
      if (bankSlot(bank, index)) writeSlot(*initialProgram(), bank, index);
      break;
    case InitializeEditBuffer:
      // it becomes the edit program, so the screen and the next knob turn
      // start from what the instrument now has
      D::EVL_EDIT = initialProgram();
      sendEdit(*D::EVL_EDIT);
      break;
    case RenameBankProgram:
      // "BN" is passed with the program and its bank and slot.
      if (const ProgramRef p = bankSlot(bank, index)) renwin::Set_Rename(p, bank, index, "BN");
      break;
    case EditCurrentProgram:
      // This sends the current selection's program, not the one clicked.
      if (const ProgramRef p = bankSlot(Program_Module::Cur_SBn, Program_Module::Cur_SPr)) sendEdit(*p);
      break;
    case SaveEditProgram: saveSingle(D::EVL_EDIT); break;
    default: break;
  }
}

}  // namespace ModPop

namespace Window_Menus {

void Menu_Paste_Program_Single() {
  const ProgramRef entry = ProgramClipboard::first();
  // Does nothing without a clipboard entry or a valid current slot.
  if (!entry || !bankSlot(Program_Module::Cur_SBn, Program_Module::Cur_SPr)) return;
  ProgramRef& slot = D::EVL_PROG[static_cast<size_t>(Program_Module::Cur_SBn)][static_cast<size_t>(Program_Module::Cur_SPr)];
  // A copy, so the slot and the clipboard never share one program.
  slot = copyOf(*entry);
  // the lists show the pasted program at once, not at the slot's next change
  Program_Module::BankList(Program_Module::Cur_SBn, Program_Module::Cur_SPr);
  // The pasted program then goes to the edit buffer as well.
  sendEdit(*slot);
}

}  // namespace Window_Menus
