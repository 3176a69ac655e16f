// Bytes from the instrument's input reaching the global settings: global
// dumps and global NRPNs through the dispatcher into the store and the open
// Global Settings window of the Desktop. Whatever comes, every stored value
// is one a dump (two 4-bit halves) or an NRPN (14 bits) can carry, and the
// window stays.
#include "core/globals/global_store.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "fuzz_setup.h"
#include "fuzz_target.h"
#include "globals/glb_dk.h"
#include "globals/globals_wiring.h"

namespace {

void prepare() {
  FuzzSetup::startedProgram(ModuleNew::DesktopModel);
  GlobalsWiring::install();
  Declaration_Module::Win_Main = 1;  // the editor is up, so received values are shown
  GlbDK::instance();
}

}  // namespace

CORVANTA_FUZZ_TARGET(globals_receive, prepare) {
  FuzzSetup::receiveStream(input);
  for (const int value : PGlobals_Module::MAIN_PAR) FUZZ_CHECK(value >= 0 && value <= 16383);
  FUZZ_CHECK(GlbDK::current() != nullptr);
  FuzzSetup::afterInput();
}
