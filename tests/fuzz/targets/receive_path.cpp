// Bytes from the instrument's input, cut into packets, down to the engine:
// the dispatcher, the received-parameter queue, program selection, notes,
// dumps, and the parameter timer applying all of it.
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "fuzz_setup.h"
#include "fuzz_target.h"
#include "midi/receive_dispatcher.h"

namespace {

void prepare() { FuzzSetup::startedProgram(ModuleNew::KeyboardModel); }

}  // namespace

// First byte: how many bytes say where packets are cut and when the timer
// fires; then those, then the stream.
CORVANTA_FUZZ_TARGET(receive_path, prepare) {
  FuzzTargets::Input in(input);
  FuzzTargets::Input cuts(in.take(in.byte() % 32));
  auto stream = in.rest();
  while (!stream.empty()) {
    const uint8_t cut = cuts.empty() ? 0xFF : cuts.byte();
    const size_t n = std::min<size_t>(stream.size(), cuts.empty() ? stream.size() : 1 + cut % 64);
    MIDI_Module::SysexFilter(stream.first(n));
    stream = stream.subspan(n);
    if (cut & 0x80) MIDI_Module::PArMIDITimer_Action();
  }
  MIDI_Module::PArMIDITimer_Action();
  FUZZ_CHECK(Declaration_Module::EVL_EDIT && Declaration_Module::EVL_EDIT->isComplete());
  for (int b = 0; b < 3; ++b)
    for (const auto& slot : Declaration_Module::EVL_PROG[static_cast<size_t>(b)]) FUZZ_CHECK(slot && slot->isComplete());
  FuzzSetup::afterInput();
}
