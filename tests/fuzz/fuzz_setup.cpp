/*
 * Brings the program to a started state for the receive-side fuzz targets and feeds them input as
 * MIDI packets. startedProgram must run once before any input, and afterInput after each one.
 * receiveStream splits a single fuzz input into cut points and a stream, so the same bytes can
 * arrive in different packet sizes.
 */
#include "fuzz_setup.h"

#include <algorithm>

#include "core/files/data_framing.h"
#include "core/library/library_store.h"
#include "core/params/labels.h"
#include "core/params/map_module.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/prog_lib_module.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/engine_wiring.h"
#include "fuzz_target.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "midi/port_readers.h"
#include "midi/receive_dispatcher.h"

namespace FuzzSetup {
namespace {

// A function-local static, so every call uses the same backend that startedProgram opens and
// afterInput clears.
LoopbackBackend& backend() {
  static LoopbackBackend loopback;
  return loopback;
}

}  // namespace

void startedProgram(int model) {
  // The model is set first because the header, labels and NRPN map chosen below depend on it.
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
  // A clock fixed at 0 keeps time-dependent behaviour the same from input to input.
  backend().setClock([] { return int64_t{0}; });
  backend().openAll();
  MIDI_Module::setBackend(&backend());
}

void receiveStream(std::span<const uint8_t> input) {
  FuzzTargets::Input in(input);
  // The count of cut bytes is the first byte mod 32; for example, a first byte of 40 gives 8 cut
  // bytes.
  FuzzTargets::Input cuts(in.take(in.byte() % 32));
  auto stream = in.rest();
  while (!stream.empty()) {
    // Once the cut bytes run out, 0xFF takes the whole rest as one packet and, with its high bit
    // set, fires the timer.
    const uint8_t cut = cuts.empty() ? 0xFF : cuts.byte();
    // A cut byte of 0x85 gives a 6-byte packet (1 + 133 % 64) and, with 0x80 set, a timer run
    // after it.
    const size_t n = std::min<size_t>(stream.size(), cuts.empty() ? stream.size() : 1 + cut % 64);
    MIDI_Module::SysexFilter(stream.first(n));
    stream = stream.subspan(n);
    if (cut & 0x80) MIDI_Module::PArMIDITimer_Action();
  }
  MIDI_Module::PArMIDITimer_Action();
}

void afterInput() {
  PortReaders::resetAll();
  MIDI_Module::outputQueue().clear();
  backend().clearSent();
}

void desktopHeader() { Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(ModuleNew::DesktopModel); }

// Counts over CategoryRows, not just the used categories, so programs put in a spare row are
// counted too.
int programsInLibrary() {
  int n = 0;
  for (int c = 0; c < PROG_Lib_Module::CategoryRows; ++c) n += PROG_Lib_Module::LIB_SIZE(c);
  return n;
}

}  // namespace FuzzSetup
