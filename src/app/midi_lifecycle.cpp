/*
 * Hands start-up and shut-down steps to a MidiLifecycle: current() returns the installed one, or
 * else a built-in default that calls the port layer. A program-state reset drops the installed
 * one.
 */
#include "app/midi_lifecycle.h"

#include "core/state/program_state.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"

namespace {

std::unique_ptr<MidiLifecycle>& installed() {
  static std::unique_ptr<MidiLifecycle> lifecycle;
  return lifecycle;
}

ProgramState::Registration reg{[] { installed().reset(); }};

}  // namespace

void MidiLifecycle::prepare() {
  MIDI_Module::PRMC().clear();
  // -1 means no transfer kind is set.
  MIDI_Module::Receive_TYPE = -1;
}

void MidiLifecycle::open() { MidiPorts::startPortLayer(); }

void MidiLifecycle::keepSettings() { MidiPorts::writeSettings(); }

void MidiLifecycle::close() { MidiPorts::closePortLayer(); }

MidiLifecycle& MidiLifecycle::current() {
  static MidiLifecycle portLayer;
  return installed() ? *installed() : portLayer;
}

void MidiLifecycle::install(std::unique_ptr<MidiLifecycle> lifecycle) { installed() = std::move(lifecycle); }
