// The single-program file: refused with a reason, or one program of 256
// bytes that a file of the program's own making gives back unchanged.
#include "core/files/single_program_file.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_midi_module.h"
#include "fuzz_target.h"

namespace F = ZIZ_FileL_Module;
namespace Z = ZIZ_MIDI_Module;

CORVANTA_FUZZ_TARGET(single_program_file, nullptr) {
  const F::SingleProgramRead read = F::readSingleProgramFile(input);
  FUZZ_CHECK(read.ok == read.message.empty());
  if (!read.ok) {
    FUZZ_CHECK(read.program.empty());
    return;
  }
  FUZZ_CHECK(read.program.size() == 256);
  Declarations::QHEAD = Z::headerFor(ModuleNew::DesktopModel);
  const F::SingleProgramRead again = F::readSingleProgramFile(Z::EditBufferDumpMessage(read.program));
  FUZZ_CHECK(again.ok && again.program == read.program);
}
