#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/problem_report.h"
#include "core/params/labels.h"
#include "core/params/program_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_loopback.h"
#include "tools/tools_wiring.h"

// The sound-design windows as start-up wires them, for one model: the bank
// table holds distinct programs within their limits ("Parent A001" ...), the
// edit buffer the initial program, and the emulated instrument listens
// behind a loopback backend whose clock the test moves.
class ToolsTest : public ::testing::Test {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override { useModel(ModuleNew::DesktopModel); }

  void useModel(int model) {
    ModuleNew::DORUZ_MODEL = model;
    Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(model);
    Declarations::LoadLabels();
    ProgramLayout::publishLabels(model);
    Declaration_Module::LIVEEDIT = true;
    Declaration_Module::EVL_EDIT = newProgram();
    Declaration_Module::EVL_EDIT->INITIALIZE();
    Declaration_Module::EVL_EDIT->SetName("  Edit Buffer   ");
    for (int b = 0; b < 3; ++b)
      for (int s = 0; s < 128; ++s) Declaration_Module::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)] = bankProgram(b, s);
    backend.setClock([this] { return clock; });
    backend.openAll();
    MIDI_Module::outputQueue().setClock([this] { return clock; });
    MIDI_Module::setBackend(&backend);
    connectEmulator(emulator, backend);
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    ToolsWiring::install();
  }

  void TearDown() override {
    MIDI_Module::setBackend(nullptr);
    MIDI_Module::outputQueue().setClock({});
    ProblemReport::handler() = nullptr;
  }

  // The initial program with a few sound bytes and the name made its own.
  static ProgramRef bankProgram(int bank, int slot) {
    ProgramRef p = newProgram();
    p->INITIALIZE();
    p->setByte(20, static_cast<uint8_t>((slot * 3 + bank * 40) % 165));  // filter frequency
    p->setByte(21, static_cast<uint8_t>(127 - slot % 128));               // resonance
    p->setByte(120, static_cast<uint8_t>(slot % 127));                    // a sequencer step
    char name[17];
    std::snprintf(name, sizeof name, "Parent %c%03d    ", 'A' + bank, slot + 1);
    p->SetName(name);
    return p;
  }
  static const ProgramRef& slot(int bank, int s) {
    return Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(s)];
  }

  void drain() {
    for (int i = 0; i < 400 && !MIDI_Module::outputQueue().idle(); ++i) {
      clock += OutputQueue::SysexRestMs;
      MIDI_Module::outputQueue().pump();
    }
  }
  // The edit-buffer dumps that reached the instrument since the last call.
  std::vector<Bytes> dumpsSent() {
    drain();
    std::vector<Bytes> dumps;
    for (const Bytes& m : backend.sentTo(MidiRole::Out))
      if (m.size() > 4 && m[0] == 0xF0 && m[3] == 0x03) dumps.push_back(m);
    backend.clearSent();
    return dumps;
  }
  static Bytes dumpOf(const ProgramRef& p) { return ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*p); }
  void forgetSent() {
    drain();
    backend.clearSent();
    emulator.clearReceived();
  }

  LoopbackBackend backend;
  DoruzEmulator emulator{0x25};
  int64_t clock = 1000;
  std::vector<std::string> problems;
};
