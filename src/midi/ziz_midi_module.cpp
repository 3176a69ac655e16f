#include "midi/ziz_midi_module.h"

#include <optional>
#include <vector>

#include "core/engine/edits_after_request.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "midi/midi_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"

namespace {

constexpr size_t LongestReportedDump = 15;
constexpr int BankCount = 3;

void storeInto(ProgramRef& target, const Bytes& data) {
  if (!target) target = newProgram();
  target->SetData(data);
}

// The answer to a request, with what the musician sent since the request
// laid over it: the instrument has those edits too, after the answer left.
Bytes withEditsSinceAsked(const EditsAfterRequest::Asked& asked, const Bytes& answer) {
  const MidiBackend* backend = MIDI_Module::backend();
  const int64_t carryMs = backend ? backend->carryMs() : 0;
  Bytes shown = answer;
  if (const auto over = EditsAfterRequest::answered(asked, MIDI_Module::runningMs(), carryMs))
    for (const auto& [index, value] : *over)
      if (static_cast<size_t>(index) < shown.size()) shown[static_cast<size_t>(index)] = value;
  return shown;
}

// A program dump: into its bank slot, and outside a bank receive also into
// the edit buffer, which becomes the current program.
void programDump(const ZIZ_MIDI_Module::ProgramDump& dump) {
  namespace D = Declaration_Module;
  const int bank = dump.bank;
  const int program = dump.slot;  // below 128: the parser refuses larger bytes
  // Bank byte 3 and above names no slot of the bank table: nothing changes.
  if (bank >= BankCount) return;
  if (midiHooks().dropProgramDump && midiHooks().dropProgramDump(dump.deviceId, bank, program)) return;
  ProgramRef& slot = D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(program)];
  if (midiHooks().bankReceiveRunning && midiHooks().bankReceiveRunning()) {
    storeInto(slot, dump.data);
    callHook(midiHooks().BankList, bank, program);
    callHook(midiHooks().bankDumpReceived, bank, program);
    return;
  }
  Program_Module::Cur_SBn = bank;
  Program_Module::Cur_SPr = program;
  // The edit buffer and the slot get blocks of their own; the slot keeps the
  // program as stored, the edit buffer what the instrument now plays.
  storeInto(D::EVL_EDIT, withEditsSinceAsked({EditsAfterRequest::Asked::Kind::Program, bank, program}, dump.data));
  storeInto(slot, dump.data);
  callHook(midiHooks().BankList, bank, program);
  D::EVL_EDIT->Display(false);
}

void editBufferDump(const ZIZ_MIDI_Module::EditBufferDump& dump) {
  storeInto(Declaration_Module::EVL_EDIT, withEditsSinceAsked({}, dump.data));
  Declaration_Module::EVL_EDIT->Display(false);
}

// Routed by the command byte; each kind is read only at its own length and
// only when every byte checks out, by the same parsers the file loaders use.
void soundDump(std::span<const uint8_t> m) {
  const size_t n = m.size();
  if (n <= LongestReportedDump) {
    // On the status line, not in a box: another device can send these by the
    // hundred, and a box for each would hold up all input behind it.
    callHook(midiHooks().editorStatus, "PROGRAM EDIT BUFFER DUMP len:( " + std::to_string(n) + ") " +
                                           ZIZ_MIDI_Module::Display_Excl(m));
    return;
  }
  switch (m[3]) {
    case ZIZ_MIDI_Module::CmdProgramDump:
      if (auto dump = ZIZ_MIDI_Module::parseProgramDump(m)) programDump(*dump.value);
      break;
    case ZIZ_MIDI_Module::CmdEditBufferDump:
      if (auto dump = ZIZ_MIDI_Module::parseEditBufferDump(m)) editBufferDump(*dump.value);
      break;
    default: break;
  }
}

std::string toDecimal(int n) { return std::to_string(n); }

// A request whose answer replaces the edit buffer: the edit buffer's, and a
// program's outside a bank receive (which files its answers into the bank).
std::optional<EditsAfterRequest::Asked> landsInEditBuffer(int cmd, int bank, int program) {
  using Kind = EditsAfterRequest::Asked::Kind;
  if (cmd == ZIZ_MIDI_Module::CmdEditBufferRequest) return EditsAfterRequest::Asked{Kind::EditBuffer, 0, 0};
  const bool receiving = midiHooks().bankReceiveRunning && midiHooks().bankReceiveRunning();
  if (cmd == ZIZ_MIDI_Module::CmdProgramRequest && !receiving) return EditsAfterRequest::Asked{Kind::Program, bank, program};
  return std::nullopt;
}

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
    case CmdProgramDump:
    case CmdEditBufferDump:
      if (desktop)
        Program_Module::Sound_DumpDK(m);
      else
        Program_Module::Sound_DumpKB(m);
      break;
    case CmdGlobalDump:
      // Only a dump whose every value checks out reaches the global settings,
      // which read it with parseGlobalDump; the user sees why another was not.
      if (const auto dump = parseGlobalDump(m); !dump) {
        callHook(midiHooks().editorStatus, "Global settings dump ignored (" + dump.error + "); nothing was changed.");
        break;
      }
      if (MIDI_Module::Win_MIDI_IO == 1)
        MIDI_Module::setStat(desktop ? "RAVU DEVEZ EVIVIVORARE:  Doruz Desktop ON-LINE"
                                     : "RAVU DEVEZ EVIVIVORARE:  Doruz Keyboard ON-LINE");
      callHook(midiHooks().Main_Dump, m);
      break;
    default: break;
  }
}

void DeviceInq(std::span<const uint8_t> r) {
  const auto reply = parseIdentityReply(r);
  if (!reply) return;
  const IdentityReply& id = *reply.value;
  const std::string voice = " Voice Software version: " + toDecimal(id.voiceMajor) + "." + toDecimal(id.voiceMinor);
  const int main = id.mainVersion;
  switch (id.family) {
    case DesktopId:
      MIDI_Module::setStat(" ZIZ - Doruz Desktop - Main Software version: " + toDecimal(main % 16) + "." +
                           toDecimal(main / 16) + voice);
      break;
    case KeyboardId:
      MIDI_Module::setStat(" ZIZ - Doruz Keyboard - Main Software version: " + toDecimal(main / 16) + "." +
                           toDecimal(main % 16) + voice);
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
  const std::optional<EditsAfterRequest::Asked> lands = landsInEditBuffer(cmd, bank, program);
  if (!lands) {
    MIDI_Module::Send_sysex(true, buffer);
    return;
  }
  // Registered before the send: an instrument may answer before it returns.
  OutputQueue& queue = MIDI_Module::outputQueue();
  const uint64_t queuedBefore = queue.queuedCount();
  const EditsAfterRequest::Id id = EditsAfterRequest::asked(*lands);
  MIDI_Module::Send_sysex(true, buffer);
  const bool queued = queue.whenQueuedSent(queuedBefore, [id](bool sent) {
    if (sent) EditsAfterRequest::goneOut(id, MIDI_Module::runningMs());
    else EditsAfterRequest::dropped(id);
  });
  if (!queued) EditsAfterRequest::dropped(id);  // no output: nothing will answer
}

}  // namespace ZIZ_MIDI_Module

namespace Program_Module {
void Sound_DumpDK(std::span<const uint8_t> message) { soundDump(message); }
void Sound_DumpKB(std::span<const uint8_t> message) { soundDump(message); }
}  // namespace Program_Module
