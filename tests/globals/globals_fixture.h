#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/globals/global_store.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "globals/glb_dk.h"
#include "globals/glb_kb.h"
#include "globals/globals_wiring.h"
#include "midi/loopback_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "midi/receive_dispatcher.h"
#include "support/doruz_emulator.h"

using Bytes = std::vector<uint8_t>;
using Messages = std::vector<Bytes>;

constexpr int Desktop = ModuleNew::DesktopModel;
constexpr int Keyboard = ModuleNew::KeyboardModel;

// The global settings of one model over a recording loopback backend whose
// clock the test sets, wired as start-up wires them.
class GlobalsTest : public ::testing::Test {
 protected:
  void useModel(int model) {
    ModuleNew::DORUZ_MODEL = model;
    Declarations::QHEAD = {0xF0, 0x01, static_cast<uint8_t>(model)};
    backend.setClock([this] { return clock; });
    backend.openAll();
    MIDI_Module::outputQueue().setClock([this] { return clock; });
    MIDI_Module::setBackend(&backend);
    GlobalsWiring::install();
    midiHooks().editorStatus = [this](const std::string& text) { status.push_back(text); };
  }
  void TearDown() override { MIDI_Module::setBackend(nullptr); }

  // The window of the model as the "Global Settings" command shows it, with
  // what its opening sent forgotten.
  GlobalSettingsWindow* open() {
    GlobalsWiring::showGlobalSettings();
    QCoreApplication::processEvents();
    drain();
    backend.clearSent();
    return GlobalSettingsWindow::openWindow();
  }

  // Lets everything queued leave (the rest after a system-exclusive message).
  void drain() {
    clock += 1000;
    MIDI_Module::outputQueue().pump();
  }

  void fromInstrument(const Bytes& packet) { backend.inject(MidiRole::InstrumentIn, packet); }
  // An NRPN from the instrument, applied as the parameter timer applies it.
  void instrumentSends(int number, int value, int channel = 0) {
    const auto status = static_cast<uint8_t>(0xB0 + channel);
    fromInstrument({status, 99, static_cast<uint8_t>(number / 128), status, 98, static_cast<uint8_t>(number % 128),
                    status, 6, static_cast<uint8_t>(value / 128), status, 38, static_cast<uint8_t>(value % 128)});
    MIDI_Module::PArMIDITimer_Action();
  }

  Messages sent() {
    drain();
    return backend.sentTo(MidiRole::Out);
  }

  static Messages nrpn(int number, int value, int channel = 0) {
    const auto s = static_cast<uint8_t>(0xB0 + channel);
    return {{s, 99, static_cast<uint8_t>(number / 128)},
            {s, 98, static_cast<uint8_t>(number % 128)},
            {s, 6, static_cast<uint8_t>(value / 128)},
            {s, 38, static_cast<uint8_t>(value % 128)}};
  }

  // The dump the emulated instrument sends for these 17 values.
  static Bytes dumpOf(int device, const std::vector<int>& values) {
    DoruzEmulator instrument(device);
    std::copy(values.begin(), values.end(), instrument.globals.begin());
    return instrument.globalDump();
  }

  static Bytes requestFor(int model) { return {0xF0, 0x01, static_cast<uint8_t>(model), 0x0E, 0xF7}; }

  static int stored(int index) { return PGlobals_Module::MAIN_PAR[static_cast<size_t>(index)]; }

  LoopbackBackend backend;
  int64_t clock = 1000;
  std::vector<std::string> status;
};
