#include "app/midi_lifecycle.h"

#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "midi/midi_module.h"
#include "midi/midi_osx_module.h"
#include "midi/midi_pc_module.h"

namespace {

std::unique_ptr<MidiLifecycle>& installed() {
  static std::unique_ptr<MidiLifecycle> lifecycle;
  return lifecycle;
}

ProgramState::Registration reg{[] { installed().reset(); }};

}  // namespace

void MidiLifecycle::prepare() {
  MIDI_Module::PRMC().clear();
  MIDI_Module::Receive_TYPE = -1;
}

void MidiLifecycle::open() {
  if (Declarations::MACX)
    MIDI_OSX_Module::Initialize_MIDI_OSX();
  else
    MIDI_PC_Module::Initialize_MIDI_PC();
}

void MidiLifecycle::close() {
  if (Declarations::MACX)
    MIDI_OSX_Module::KillMIDI_OSX();
  else
    MIDI_PC_Module::KillMIDI_PC();
}

MidiLifecycle& MidiLifecycle::current() {
  static MidiLifecycle portLayer;
  return installed() ? *installed() : portLayer;
}

void MidiLifecycle::install(std::unique_ptr<MidiLifecycle> lifecycle) { installed() = std::move(lifecycle); }
