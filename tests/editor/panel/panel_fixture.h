/*
 * Builds a working editor for tests. LiveEditor sets the model and its parameter map and gives the
 * edit buffer a freshly initialized program. It drives the loopback backend and the output queue
 * from one manual clock. Control changes go through EngineEntry to ModuleNew::SendParamChange, and
 * engine output goes through MidiWire to MIDI_Module::Send_NRPN. The main panel is created last;
 * the destructor destroys it first, then detaches every hook it installed.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/pref_module.h"
#include "controls/control_links.h"
#include "core/captions/caption_module.h"
#include "core/engine/engine_state.h"
#include "core/engine/param_engine.h"
#include "core/params/map_module.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "editor/panel/edit_a_con.h"
#include "editor/panel/panel_views.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"

// The road of a knob turn as the application wires it: controls report to the
// parameter engine, the engine draws on the registered panels and sends
// through the MIDI layer, which writes to a recording loopback backend.
struct EngineEntry : ParamChangeSink {
  void SendParamChange(int source, int dataIndex, int Param, int nrpn, int value, bool flag) override {
    ModuleNew::SendParamChange(source, dataIndex, Param, nrpn, value, flag);
  }
};

struct MidiWire : Engine::ParamOutput {
  void Send_NRPN(int number, int value) override { MIDI_Module::Send_NRPN(number, value); }
};

struct NrpnMessage {
  int number, value;
  bool operator==(const NrpnMessage&) const = default;
};

class LiveEditor {
 public:
  explicit LiveEditor(int model) {
    ModuleNew::DORUZ_MODEL = model;
    MapModule::MphPam(model);
    Declaration_Module::EVL_EDIT = newProgram();
    Declaration_Module::EVL_EDIT->INITIALIZE();
    // Both clocks read the clock member, so raising it in sentNrpns or sentMessageCount lets the
    // output queue release what it holds.
    backend.setClock([this] { return clock; });
    backend.openAll();
    MIDI_Module::outputQueue().setClock([this] { return clock; });
    MIDI_Module::setBackend(&backend);
    ControlLinks::setParamChangeSink(&entry);
    Engine::setViews(&EditorPanels::engineViews());
    Engine::setOutput(&wire);
    panel = std::make_unique<EditACon>(nullptr, Engine::Panel::Main);
  }
  ~LiveEditor() {
    panel.reset();
    ControlLinks::setParamChangeSink(nullptr);
    Engine::setViews(nullptr);
    Engine::setOutput(nullptr);
    MIDI_Module::setBackend(nullptr);
  }

  // The NRPN messages that reached the instrument's output, decoded.
  std::vector<NrpnMessage> sentNrpns() {
    clock += 1000;
    MIDI_Module::outputQueue().pump();
    std::vector<NrpnMessage> out;
    const auto msgs = backend.sentTo(MidiRole::Out);
    // Messages are decoded in groups of four, as high seven bits times 128 plus low seven bits, so
    // {0,16},{0,80} becomes {16, 80}. A short message ends the decoding, and an incomplete last
    // group is dropped.
    for (size_t i = 0; i + 3 < msgs.size(); i += 4) {
      if (msgs[i].size() < 3 || msgs[i + 3].size() < 3) break;
      out.push_back({msgs[i][2] * 128 + msgs[i + 1][2], msgs[i + 2][2] * 128 + msgs[i + 3][2]});
    }
    return out;
  }
  size_t sentMessageCount() {
    clock += 1000;
    MIDI_Module::outputQueue().pump();
    return backend.sentTo(MidiRole::Out).size();
  }
  int editByte(int i) const { return Declaration_Module::EVL_EDIT->byte(static_cast<size_t>(i)); }

  LoopbackBackend backend;
  int64_t clock = 1000;
  EngineEntry entry;
  MidiWire wire;
  std::unique_ptr<EditACon> panel;
};

// Any model other than the Desktop, including 0, is named "Keyboard".
inline const char* modelName(int model) { return model == ModuleNew::DesktopModel ? "Desktop" : "Keyboard"; }

// Preferences for one test: wheel step and knob motion mode.
inline void usePreferences(int wheelStep, int knobMode) {
  // These preferences are global and are not reset here, so each test that relies on them sets
  // both.
  Pref_Module::Pref_Control[Pref_Module::PrefWheelDir] = wheelStep;
  Pref_Module::Pref_Control[Pref_Module::PrefKnobMode] = knobMode;
}
