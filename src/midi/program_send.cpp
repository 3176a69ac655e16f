/*
 * Formats programs and sends them to the instrument, either as one system-exclusive dump or
 * parameter by parameter as NRPNs. It also keeps the bank table EVL_PROG in step when a program is
 * written to a bank slot. Both send paths put the formatted message into MIDIOutXBuffer before
 * anything is sent. With E_FIX on, the edit path sends through Send_Param_Bulk instead. Sent bytes
 * are reported to EditsAfterRequest, whole or per parameter.
 */
#include "midi/program_send.h"

#include <algorithm>

#include "core/engine/edits_after_request.h"
#include "core/engine/param_engine.h"
#include "core/params/program_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"

namespace {

constexpr int BankCount = 3;

// Accepts banks 0 to 2 and slots 0 to BankSlots-1; outside that, writing and storing do nothing.
bool inBankTable(int bank, int slot) {
  return bank >= 0 && bank < BankCount && slot >= 0 && slot < Declaration_Module::BankSlots;
}

// The last sound parameter position of the active model; -1 for none.
int lastSoundParameter() {
  // The upper bound for Send_Param_Bulk; with -1 its loop from 0 runs no times.
  if (ModuleNew::isDesktop()) return 108;
  if (ModuleNew::isKeyboard()) return 110;
  return -1;
}

}  // namespace

namespace ProgramSend {

Bytes Edit_Dump(const Doruz_program& program) {
  Bytes dump = ZIZ_MIDI_Module::Format_Doruz_Program_Edit(program);
  if (Declarations::Debugon && !dump.empty()) callHook(midiHooks().midiLog, dump);
  return dump;
}

void Send_Edit_Program(const Doruz_program& program, bool display) {
  auto& buffer = Declaration_Module::MIDIOutXBuffer;
  Bytes message = Edit_Dump(program);
  // The editor is redrawn before the empty check, so it is redrawn even when nothing is sent.
  if (display && Declaration_Module::EVL_EDIT) Declaration_Module::EVL_EDIT->Display(false);
  if (message.empty()) return;  // no whole program, or no header yet
  buffer = std::move(message);
  // With E_FIX the buffer is still filled, but no dump is sent and sentProgram is not called;
  // parameters 0 to the model's last go as NRPNs instead.
  if (Program_Module::E_FIX) {
    Program_Module::Send_Param_Bulk(program, 0, lastSoundParameter());
    return;
  }
  MIDI_Module::Send_sysex(true, buffer);
  if (const Bytes* data = program.Data()) EditsAfterRequest::sentProgram(*data);
}

void Send_Write_Program(const Doruz_program& program, int bank, int slot) {
  if (!inBankTable(bank, slot)) return;
  Bytes message = ZIZ_MIDI_Module::Format_Doruz_Program(program, bank, slot);
  if (message.empty()) return;
  Declaration_Module::MIDIOutXBuffer = std::move(message);
  // The bank table and the bank-list hook are updated before the dump is sent.
  PUSHpr(program, bank, slot);
  callHook(midiHooks().BankList, bank, slot);
  MIDI_Module::Send_sysex(true, Declaration_Module::MIDIOutXBuffer);
}

void PUSHpr(const Doruz_program& program, int bank, int slot) {
  if (!inBankTable(bank, slot)) return;
  // A fresh program is stored, so later edits to `program` do not change the bank entry.
  ProgramRef copy = newProgram();
  copy->CopyFrom(program);
  Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = std::move(copy);
}

}  // namespace ProgramSend

namespace Program_Module {

void Send_Param_Bulk(const Doruz_program& program, int first, int last) {
  if (!program.isComplete()) return;
  // Clamped to the layout: first -5 becomes 0, and any last past RowCount-1 drops to it. An
  // incomplete program sends nothing.
  first = std::max(first, 0);
  last = std::min(last, ProgramLayout::RowCount - 1);
  for (int i = first; i <= last; ++i) {
    const ProgramLayout::LayoutRow* row = ProgramLayout::rowOf(i);
    // Rows without a parameter send no NRPN and are not reported.
    if (!row || !row->hasParameter()) continue;
    const int value = program.byte(static_cast<size_t>(i));
    // The received-change path stores and shows the byte without sending and
    // without moving linked parameters; the NRPN then carries it unchanged.
    ModuleNew::GetParamChange(i, value);
    MIDI_Module::Send_NRPN(row->nrpn, value);
    EditsAfterRequest::sent(i, static_cast<uint8_t>(value));
  }
}

}  // namespace Program_Module
