// Bytes from the instrument's input, cut into packets, down to the engine:
// the dispatcher, the received-parameter queue, program selection, notes,
// dumps, and the parameter timer applying all of it.
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "fuzz_setup.h"
#include "fuzz_target.h"

namespace {

void prepare() { FuzzSetup::startedProgram(ModuleNew::KeyboardModel); }

}  // namespace

CORVANTA_FUZZ_TARGET(receive_path, prepare) {
  FuzzSetup::receiveStream(input);
  FUZZ_CHECK(Declaration_Module::EVL_EDIT && Declaration_Module::EVL_EDIT->isComplete());
  for (int b = 0; b < 3; ++b)
    for (const auto& slot : Declaration_Module::EVL_PROG[static_cast<size_t>(b)]) FUZZ_CHECK(slot && slot->isComplete());
  FuzzSetup::afterInput();
}
