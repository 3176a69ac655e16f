// The initial-program texts: any text gives a whole program or nothing, and
// a whole one is the unpacking of the text's packed bytes.
#include <string_view>

#include "core/program/initial_program.h"
#include "core/sysex/ziz_zip.h"
#include "fuzz_target.h"

CORVANTA_FUZZ_TARGET(initial_program, nullptr) {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  const Bytes program = InitialProgram::unpackedFrom(text);
  FUZZ_CHECK(program.empty() || program.size() == ZIZ_Zip::ProgramDataSize);
  if (input.size() >= 5 + ZIZ_Zip::PackedProgramSize)
    FUZZ_CHECK(program == ZIZ_Zip::UnPackData(input.subspan(5, ZIZ_Zip::PackedProgramSize)));
  else
    FUZZ_CHECK(program.empty());
}
