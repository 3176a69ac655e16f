// libFuzzer options: -max_len=80000
// The program-bank file: refused as a whole with a reason, leaving the bank
// as it was, or 128 whole programs that the bank's own file gives back.
#include "core/files/data_framing.h"
#include "core/files/program_bank_file.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_midi_module.h"
#include "fuzz_target.h"

namespace F = ZIZ_FileL_Module;

namespace {

void prepare() {
  ModuleNew::DORUZ_MODEL = ModuleNew::KeyboardModel;
  Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(ModuleNew::KeyboardModel);
  F::PreLoad_App({});
}

}  // namespace

CORVANTA_FUZZ_TARGET(program_bank_file, prepare) {
  const F::ProgramBankRead read = F::readProgramBankFile(input);
  FUZZ_CHECK(read.ok == read.message.empty());
  if (read.ok)
    for (const auto& slot : read.programs) FUZZ_CHECK(slot.size() == 256);

  const auto& bankB = Declaration_Module::EVL_PROG[1];
  const auto before = bankB;
  const F::LoadResult loaded = F::Load_Program_Bank(input, 1);
  FUZZ_CHECK(loaded.ok == read.ok && loaded.message == read.message);
  if (!loaded.ok) {
    FUZZ_CHECK(bankB == before);  // the very same programs, none replaced
    return;
  }
  for (size_t i = 0; i < bankB.size(); ++i) FUZZ_CHECK(*bankB[i]->Data() == read.programs[i]);
  const F::ProgramBankBuild saved = F::Save_Program_Bank(1);
  FUZZ_CHECK(saved.message.empty() && saved.content.size() == F::ProgramBankFileBytes);
  const F::ProgramBankRead again = F::readProgramBankFile(saved.content);
  FUZZ_CHECK(again.ok && again.programs == read.programs);
}
