/*
 * Splits raw data into F0..F7 messages and turns one message into 256 program bytes. The bank and
 * single-program readers call these: SortSysexFile first, then programOfDump on each message of a
 * dump's size.
 */
#include "core/files/sysex_file.h"

#include <algorithm>

#include "core/sysex/ziz_midi_module.h"

namespace ZIZ_FileL_Module {

std::vector<std::span<const uint8_t>> SortSysexFile(std::span<const uint8_t> data) {
  std::vector<std::span<const uint8_t>> messages;
  auto at = data.begin();
  while (true) {
    // Example: F0 01 F0 02 F7 03 F0 04 gives one message, F0 01 F0 02 F7; the 03 is skipped and
    // the unclosed F0 04 is dropped.
    const auto start = std::find(at, data.end(), ZIZ_MIDI_Module::SysexStart);
    if (start == data.end()) break;
    const auto end = std::find(start + 1, data.end(), ZIZ_MIDI_Module::SysexEnd);
    if (end == data.end()) break;
    messages.emplace_back(start, end + 1);
    at = end + 1;
  }
  return messages;
}

bool endsInsideMessage(std::span<const uint8_t> data) {
  const auto lastStart = std::find(data.rbegin(), data.rend(), ZIZ_MIDI_Module::SysexStart);
  // The reverse search for F7 covers only the bytes after the last F0, so F0 01 F7 F0 02 ends
  // inside a message.
  return lastStart != data.rend() && std::find(data.rbegin(), lastStart, ZIZ_MIDI_Module::SysexEnd) == lastStart;
}

std::optional<Bytes> programOfDump(std::span<const uint8_t> message, std::string* why) {
  auto refuse = [why](const std::string& reason) -> std::optional<Bytes> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // The length picks the parser; when a parser fails, its error is passed on in why.
  if (message.size() == ZIZ_MIDI_Module::ProgramDumpSize) {
    auto dump = ZIZ_MIDI_Module::parseProgramDump(message);
    if (!dump) return refuse(dump.error);
    return std::move(dump.value->data);
  }
  if (message.size() == ZIZ_MIDI_Module::EditBufferDumpSize) {
    auto dump = ZIZ_MIDI_Module::parseEditBufferDump(message);
    if (!dump) return refuse(dump.error);
    return std::move(dump.value->data);
  }
  return refuse("a program dump is 298 or 300 bytes long");
}

}  // namespace ZIZ_FileL_Module
