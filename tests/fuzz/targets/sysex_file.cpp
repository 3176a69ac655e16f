// libFuzzer options: -max_len=20000
// The splitting of raw system-exclusive files into messages: every message
// lies inside the file, after the one before, from F0 to F7; a message read
// as a program is a whole dump of 256 program bytes.
#include "core/files/sysex_file.h"
#include "core/sysex/ziz_midi_module.h"
#include "fuzz_target.h"

namespace F = ZIZ_FileL_Module;
namespace Z = ZIZ_MIDI_Module;

CORVANTA_FUZZ_TARGET(sysex_file, nullptr) {
  const uint8_t* next = input.data();
  const uint8_t* end = input.data() + input.size();
  for (const auto& message : F::SortSysexFile(input)) {
    FUZZ_CHECK(message.data() >= next && message.data() + message.size() <= end);
    FUZZ_CHECK(message.size() >= 2 && message.front() == Z::SysexStart && message.back() == Z::SysexEnd);
    next = message.data() + message.size();
    std::string why;
    const auto program = F::programOfDump(message, &why);
    FUZZ_CHECK(program.has_value() == why.empty());
    if (program) {
      FUZZ_CHECK(program->size() == 256);
      FUZZ_CHECK(message.size() == Z::ProgramDumpSize || message.size() == Z::EditBufferDumpSize);
    }
  }
}
