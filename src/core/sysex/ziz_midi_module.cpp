#include "core/sysex/ziz_midi_module.h"

#include "core/program/doruz_program.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_zip.h"

namespace ZIZ_MIDI_Module {
namespace {

bool fitsDataByte(int v) { return v >= 0 && v <= 0x7F; }

// The header is sent in front of every message: a missing or damaged one
// would make every message unreadable, so nothing is built without it.
bool headerReady() {
  const Bytes& h = Declarations::QHEAD;
  return h.size() == 3 && h[0] == SysexStart && h[1] == ManufacturerId && fitsDataByte(h[2]);
}

Bytes dumpMessage(uint8_t cmd, std::span<const uint8_t> data, std::initializer_list<int> extra) {
  if (!headerReady() || data.size() != ZIZ_Zip::ProgramDataSize) return {};
  for (int v : extra)
    if (!fitsDataByte(v)) return {};
  Bytes msg(Declarations::QHEAD);
  msg.reserve(3 + 1 + extra.size() + ZIZ_Zip::PackedProgramSize + 1);
  msg.push_back(cmd);
  for (int v : extra) msg.push_back(static_cast<uint8_t>(v));
  const size_t at = msg.size();
  msg.resize(at + ZIZ_Zip::PackedProgramSize);
  ZIZ_Zip::packInto(data, std::span<uint8_t, ZIZ_Zip::PackedProgramSize>(msg.data() + at, ZIZ_Zip::PackedProgramSize));
  msg.push_back(SysexEnd);
  return msg;
}

// F0 ... F7 with nothing but data bytes in between: a byte of 0x80 or more
// inside belongs to no message, whatever the message is.
std::string checkSysex(std::span<const uint8_t> msg) {
  if (msg.size() < 2 || msg[0] != SysexStart || msg.back() != SysexEnd) return "not a complete system-exclusive message";
  for (size_t i = 1; i + 1 < msg.size(); ++i)
    if (msg[i] & 0x80) return "status byte inside the message";
  return {};
}

// Common frame of the instrument's own messages: F0 <maker> <known id> <cmd>
// ... F7. The maker's byte is not looked at: the instrument's messages are
// known by their device id and command.
std::string checkFrame(std::span<const uint8_t> msg, uint8_t cmd, size_t minSize) {
  if (msg.size() < minSize) return "message too short";
  if (auto err = checkSysex(msg); !err.empty()) return err;
  if (!isKnownDevice(msg[2])) return "message from an unknown device";
  if (msg[3] != cmd) return "unexpected command";
  return {};
}

}  // namespace

Bytes headerFor(int deviceId) {
  return {SysexStart, ManufacturerId, static_cast<uint8_t>(deviceId & 0x7F)};
}

bool isKnownDevice(int deviceId) {
  return deviceId == ModuleNew::DesktopModel || deviceId == ModuleNew::KeyboardModel;
}

Bytes ProgramDumpMessage(std::span<const uint8_t> data, int bank, int slot) {
  return dumpMessage(CmdProgramDump, data, {bank, slot});
}

Bytes EditBufferDumpMessage(std::span<const uint8_t> data) { return dumpMessage(CmdEditBufferDump, data, {}); }

Bytes DumpRequestMessage(int cmd, int bank, int program) {
  if (!headerReady()) return {};
  Bytes msg(Declarations::QHEAD);
  switch (cmd) {
    case CmdProgramRequest:
      if (!fitsDataByte(bank) || !fitsDataByte(program)) return {};
      msg.insert(msg.end(), {CmdProgramRequest, static_cast<uint8_t>(bank), static_cast<uint8_t>(program)});
      break;
    case CmdEditBufferRequest:
    case CmdGlobalRequest: msg.push_back(static_cast<uint8_t>(cmd)); break;
    default: return {};
  }
  msg.push_back(SysexEnd);
  return msg;
}

Bytes IdentityRequestMessage() { return {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}; }

std::string Format_Name(std::string_view text) {
  std::string name(text.substr(0, NameLength));
  name.resize(NameLength, ' ');
  return name;
}

std::string Display_Excl(std::span<const uint8_t> bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (uint8_t b : bytes) {
    if (!text.empty()) text.push_back(' ');
    if (b >= 16) text.push_back(digits[b >> 4]);
    text.push_back(digits[b & 15]);
  }
  return text;
}

std::string Display_Excl(std::string_view bytes) {
  return Display_Excl(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

ParseResult<ProgramDump> parseProgramDump(std::span<const uint8_t> msg) {
  if (msg.size() != ProgramDumpSize) return {{}, "a program dump is 300 bytes long"};
  if (auto err = checkFrame(msg, CmdProgramDump, ProgramDumpSize); !err.empty()) return {{}, err};
  ProgramDump dump{msg[2], msg[4], msg[5], ZIZ_Zip::UnPackData(msg.subspan(6, ZIZ_Zip::PackedProgramSize))};
  if (dump.data.size() != ZIZ_Zip::ProgramDataSize) return {{}, "damaged program data"};
  return {std::move(dump), {}};
}

ParseResult<EditBufferDump> parseEditBufferDump(std::span<const uint8_t> msg) {
  if (msg.size() != EditBufferDumpSize) return {{}, "an edit-buffer dump is 298 bytes long"};
  if (auto err = checkFrame(msg, CmdEditBufferDump, EditBufferDumpSize); !err.empty()) return {{}, err};
  EditBufferDump dump{msg[2], ZIZ_Zip::UnPackData(msg.subspan(4, ZIZ_Zip::PackedProgramSize))};
  if (dump.data.size() != ZIZ_Zip::ProgramDataSize) return {{}, "damaged program data"};
  return {std::move(dump), {}};
}

ParseResult<GlobalDump> parseGlobalDump(std::span<const uint8_t> msg) {
  // A longer message keeps its first 34 value bytes; a shorter one is refused
  // rather than read past its end.
  if (auto err = checkFrame(msg, CmdGlobalDump, GlobalDumpSize); !err.empty()) return {{}, err};
  // Each value travels as two 4-bit halves; a half above 15 is damage, not
  // a value (seventeen 7F pairs would read as 2159).
  for (size_t i = 4; i < 4 + 2 * GlobalValueCount; ++i)
    if (msg[i] > 0x0F) return {{}, "global value out of range"};
  GlobalDump dump{msg[2], {}};
  dump.values.reserve(GlobalValueCount);
  for (size_t i = 0; i < GlobalValueCount; ++i) dump.values.push_back(msg[4 + 2 * i] + 16 * msg[5 + 2 * i]);
  return {std::move(dump), {}};
}

ParseResult<IdentityReply> parseIdentityReply(std::span<const uint8_t> msg) {
  // The universal reply: F0 7E <channel> 06 02 <maker> <family 2> <member 2>
  // <version 4> F7, fifteen bytes.
  if (msg.size() < IdentityReplySize) return {{}, "identity reply too short"};
  if (auto err = checkSysex(msg); !err.empty()) return {{}, err};
  if (msg[1] != 0x7E || msg[3] != 0x06 || msg[4] != 0x02) return {{}, "not an identity reply"};
  return {IdentityReply{msg[6], msg[10], msg[11], msg[12]}, {}};
}

}  // namespace ZIZ_MIDI_Module

namespace ZIZ_MIDI_Module {

ZIZ_MIDI_Module::Bytes Format_Doruz_Program(const Doruz_program& program, int bank, int slot) {
  if (!program.isComplete()) return {};
  return ZIZ_MIDI_Module::ProgramDumpMessage(*program.Data(), bank, slot);
}

ZIZ_MIDI_Module::Bytes Format_Doruz_Program_Edit(const Doruz_program& program) {
  if (!program.isComplete()) return {};
  return ZIZ_MIDI_Module::EditBufferDumpMessage(*program.Data());
}

}  // namespace ZIZ_MIDI_Module
