#include "app/midi_lifecycle.h"

#include "core/state/program_state.h"

namespace {

std::unique_ptr<MidiLifecycle>& installed() {
  static std::unique_ptr<MidiLifecycle> lifecycle;
  return lifecycle;
}

ProgramState::Registration reg{[] { installed().reset(); }};

}  // namespace

MidiLifecycle& MidiLifecycle::current() {
  static MidiLifecycle nothing;
  return installed() ? *installed() : nothing;
}

void MidiLifecycle::install(std::unique_ptr<MidiLifecycle> lifecycle) { installed() = std::move(lifecycle); }
