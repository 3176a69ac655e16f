/*
 * Reads one program from a file. It checks the file's length first, then cuts out the framed
 * system-exclusive message and dispatches on that message's length. A 256-byte message is kept as
 * raw program data; 298- and 300-byte messages go to programOfDump.
 */
#include "core/files/single_program_file.h"

#include <algorithm>
#include <array>

#include "core/files/data_framing.h"
#include "core/files/sysex_file.h"
#include "core/sysex/ziz_midi_module.h"

namespace ZIZ_FileL_Module {
namespace {

// The 298- or 300-byte dumps and 256 raw bytes, each with or without one stray byte after it.
constexpr std::array<size_t, 6> SingleLengths{256, 257, 298, 299, 300, 301};
constexpr std::string_view Start("\xF0", 1);
constexpr std::string_view End("\xF7", 1);

SingleProgramRead refuse(const std::string& why) {
  return {false, "This file is not a Doruz program: " + why + ".", {}};
}

}  // namespace

bool Filter_Program_Single(std::span<const uint8_t> data) {
  return std::find(SingleLengths.begin(), SingleLengths.end(), data.size()) != SingleLengths.end();
}

SingleProgramRead readSingleProgramFile(std::span<const uint8_t> data) {
  if (!Filter_Program_Single(data))
    return refuse("it is " + std::to_string(data.size()) +
                  " bytes long, and a program file holds one program dump of 298 or 300 bytes");
  const auto inner = framedContent(Start, End, data);
  if (!inner || inner->empty()) return refuse("it holds no system-exclusive message");
  // the message as it stands in the file, from its F0 to its F7
  const auto message = std::span<const uint8_t>(inner->data() - 1, inner->size() + 2);
  // The 256 bytes kept as program data include the F0 and the F7.
  if (message.size() == Doruz_program::ProgramDataSize)
    return {true, {}, Bytes(message.begin(), message.end())};
  if (message.size() != ZIZ_MIDI_Module::ProgramDumpSize && message.size() != ZIZ_MIDI_Module::EditBufferDumpSize)
    return refuse("its message is " + std::to_string(message.size()) + " bytes long, not 298 or 300");
  std::string why;
  auto program = programOfDump(message, &why);
  if (!program) return refuse(why);
  return {true, {}, std::move(*program)};
}

}  // namespace ZIZ_FileL_Module
