#include "fuzz_setup.h"

#include "core/files/data_framing.h"
#include "core/params/labels.h"
#include "core/params/map_module.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "engine/engine_wiring.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "midi/port_readers.h"

namespace FuzzSetup {
namespace {

LoopbackBackend& backend() {
  static LoopbackBackend loopback;
  return loopback;
}

}  // namespace

void startedProgram(int model) {
  ModuleNew::DORUZ_MODEL = model;
  Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(model);
  Declaration_Module::EVL_EDIT = newProgram();
  Declaration_Module::EVL_EDIT->INITIALIZE();
  Declarations::LoadLabels();
  model == ModuleNew::KeyboardModel ? MapModule::MphPamKB() : MapModule::MphPamDK();
  ZIZ_FileL_Module::PreLoad_App({});
  // The windows that show received notes and steps are open.
  Key_Piano_Module::VPiano_Win = 1;
  Program_Module::SeqEdit_Win = true;
  EngineWiring::install();
  backend().setClock([] { return int64_t{0}; });
  backend().openAll();
  MIDI_Module::setBackend(&backend());
}

void afterInput() {
  PortReaders::resetAll();
  MIDI_Module::outputQueue().clear();
  backend().clearSent();
}

}  // namespace FuzzSetup
