#include "midi/ziz_midi_module.h"

#include <vector>

#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_zip.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"

namespace {

constexpr size_t ProgramDumpLength = 300;
constexpr size_t EditDumpLength = 298;
constexpr size_t ShortestIdentityReply = 15;
constexpr int BankCount = 3;

void storeInto(ProgramRef& target, const Bytes& data) {
  if (!target) target = newProgram();
  target->SetData(data);
}

void soundDump(std::span<const uint8_t> m) {
  const size_t n = m.size();
  if (n <= 15) {
    callHook(midiHooks().warn, "PROGRAM EDIT BUFFER DUMP len:( " + std::to_string(n) + ") " +
                                   ZIZ_MIDI_Module::Display_Excl(m));
    return;
  }
  if (n != ProgramDumpLength && n != EditDumpLength) return;
  const bool programDump = n == ProgramDumpLength;
  const size_t packedAt = programDump ? 6 : 4;
  const Bytes data = ZIZ_Zip::UnPackData(m.subspan(packedAt, ZIZ_Zip::PackedProgramSize));
  if (data.size() != ZIZ_Zip::ProgramDataSize) return;

  namespace D = Declaration_Module;
  if (programDump) {
    const int bank = m[4];
    const int program = m[5];
    // a bank or slot byte out of range names no slot of the bank table
    if (bank >= BankCount || program >= Declaration_Module::BankSlots) return;
    ProgramRef& slot = D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(program)];
    if (midiHooks().bankReceiveRunning && midiHooks().bankReceiveRunning()) {
      storeInto(slot, data);
      callHook(midiHooks().BankList, bank, program);
      callHook(midiHooks().bankDumpReceived, bank, program);
      return;
    }
    Program_Module::Cur_SBn = bank;
    Program_Module::Cur_SPr = program;
    storeInto(D::EVL_EDIT, data);  // the edit buffer and the slot get blocks of their own
    storeInto(slot, data);
    callHook(midiHooks().BankList, bank, program);
  } else {
    storeInto(D::EVL_EDIT, data);
  }
  D::EVL_EDIT->Display(false);
}

std::string toDecimal(int n) { return std::to_string(n); }

}  // namespace

namespace ZIZ_MIDI_Module {

void MIDIExclRec(std::span<const uint8_t> m) {
  if (m.size() < 5 || m.front() != 0xF0 || m.back() != 0xF7) return;
  Declarations::GonotGuard guard;
  if (m[1] == 0x7E && m[3] == 0x06) {
    DeviceInq(m);
    return;
  }
  const uint8_t device = m[2];
  if (device != DesktopId && device != KeyboardId) return;
  const bool desktop = device == DesktopId;
  switch (m[3]) {
    case 0x02:
    case 0x03:
      if (desktop)
        Program_Module::Sound_DumpDK(m);
      else
        Program_Module::Sound_DumpKB(m);
      break;
    case 0x0F:
      if (MIDI_Module::Win_MIDI_IO == 1)
        MIDI_Module::setStat(desktop ? "RAVU DEVEZ EVIVIVORARE:  Doruz Desktop ON-LINE"
                                     : "RAVU DEVEZ EVIVIVORARE:  Doruz Keyboard ON-LINE");
      callHook(midiHooks().Main_Dump, m);
      break;
    default: break;
  }
}

void DeviceInq(std::span<const uint8_t> r) {
  if (r.size() < ShortestIdentityReply || r[4] != 0x02) return;
  const int b10 = r[10], b11 = r[11], b12 = r[12];
  const std::string voice = " Voice Software version: " + toDecimal(b12) + "." + toDecimal(b11);
  switch (r[6]) {
    case DesktopId:
      MIDI_Module::setStat(" ZIZ - Doruz Desktop - Main Software version: " + toDecimal(b10 % 16) + "." +
                           toDecimal(b10 / 16) + voice);
      break;
    case KeyboardId:
      MIDI_Module::setStat(" ZIZ - Doruz Keyboard - Main Software version: " + toDecimal(b10 / 16) + "." +
                           toDecimal(b10 % 16) + voice);
      break;
    default: MIDI_Module::setStat("Connected - Device Unknown"); break;
  }
}

void Dump_Reqest(int cmd, int bank, int program) {
  auto& buffer = Declaration_Module::MIDIOutXBuffer;
  if (cmd == CmdProgramRequest || cmd == CmdEditBufferRequest || cmd == CmdGlobalRequest) {
    Bytes request = DumpRequestMessage(cmd, bank, program);
    if (request.empty()) return;  // no header yet, or a bank or program that fits no data byte
    buffer = std::move(request);
  }
  MIDI_Module::Send_sysex(true, buffer);
}

}  // namespace ZIZ_MIDI_Module

namespace Program_Module {
void Sound_DumpDK(std::span<const uint8_t> message) { soundDump(message); }
void Sound_DumpKB(std::span<const uint8_t> message) { soundDump(message); }
}  // namespace Program_Module
