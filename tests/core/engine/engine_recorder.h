/*
 * Implements the engine's view, output and picker interfaces in one recorder that logs each call
 * as text, in order, and can be made to throw at one chosen call. Program and Sequencer keep the
 * values a panel would show and report through note(). note() appends to events and then throws
 * when the text equals failAt. Send_NRPN logs before adding to nrpns, so a failing message is in
 * events but not in nrpns. startModel selects a model, gives it a zeroed edit buffer and plugs the
 * recorder in; the editByte helpers read and write that buffer.
 */
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/engine_state.h"
#include "core/engine/param_engine.h"
#include "core/params/map_module.h"
#include "core/params/program_layout.h"
#include "core/program/doruz_program.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"

// Stands in for the panels, the wire and the pop-ups, and writes down every
// call in order: "EA.ctl 95=120" (program panel control), "EA.env 1/3=40"
// (graph 1, stage 3), "SQ.par 4=120" (sequencer panel control), "SQ.step 17=60",
// "SQ.key 1=1", "SQ.values 1", "SQ.refresh 1", "nrpn 91=120"; the detached
// panels are "FEA" and "FSQ". Setting `failAt` to one of these texts makes
// that call throw after it is written down.
class EngineRecorder : public Engine::EngineViews, public Engine::ParamOutput, public Engine::ValuePickers {
 public:
  std::vector<std::string> events;
  std::vector<std::pair<int, int>> nrpns;
  std::vector<std::string> pickerCalls;
  // Returned by every menu; the tests use −1 for a picker closed without a choice.
  int menuAnswer = -1;
  std::string failAt;
  // When false, the detached panels are reported as absent (nullptr).
  bool detachedExists = true;

  struct Program : Engine::ProgramPanelView {
    Program(EngineRecorder* r, std::string n) : rec(r), name(std::move(n)) {}
    EngineRecorder* rec;
    std::string name;
    // Indexed by data index; .at() throws std::out_of_range for any index outside 0..110.
    std::array<int, 111> controls{};
    std::array<std::array<int, 4>, 3> graphs{};
    void Par_SetValue(int index, int value) override {
      controls.at(static_cast<size_t>(index)) = value;
      rec->note(name + ".ctl " + std::to_string(index) + "=" + std::to_string(value));
    }
    void EnvSetValue(int graph, int stage, int value) override {
      graphs.at(static_cast<size_t>(graph)).at(static_cast<size_t>(stage)) = value;
      rec->note(name + ".env " + std::to_string(graph) + "/" + std::to_string(stage) + "=" + std::to_string(value));
    }
  };

  struct Sequencer : Engine::SequencerPanelView {
    Sequencer(EngineRecorder* r, std::string n) : rec(r), name(std::move(n)) {}
    EngineRecorder* rec;
    std::string name;
    std::array<int, 8> elements{};
    std::array<std::array<int, 16>, 4> steps{};
    std::array<bool, 4> keyMode{};
    void Par_SetValue(int element, int value) override {
      elements.at(static_cast<size_t>(element)) = value;
      rec->note(name + ".par " + std::to_string(element) + "=" + std::to_string(value));
    }
    void Seq_SetValue(int k, int value) override {
      // k runs over four tracks of 16 steps each: k = 17 is track 1, step 1.
      steps.at(static_cast<size_t>(k / 16)).at(static_cast<size_t>(k % 16)) = value;
      rec->note(name + ".step " + std::to_string(k) + "=" + std::to_string(value));
    }
    bool KeyMode(int track) const override { return keyMode.at(static_cast<size_t>(track)); }
    void SetKeyMode(int track, bool on) override {
      keyMode.at(static_cast<size_t>(track)) = on;
      rec->note(name + ".key " + std::to_string(track) + "=" + std::to_string(on ? 1 : 0));
    }
    std::array<int, 16> StepValues(int track) const override { return steps.at(static_cast<size_t>(track)); }
    void SetValueS(int track, const std::array<int, 16>& values) override {
      steps.at(static_cast<size_t>(track)) = values;
      rec->note(name + ".values " + std::to_string(track));
    }
    void RefreshSeq(int track) override { rec->note(name + ".refresh " + std::to_string(track)); }
  };

  Program EA{this, "EA"}, FEA{this, "FEA"};
  Sequencer SQ{this, "SQ"}, FSQ{this, "FSQ"};

  Engine::ProgramPanelView* programPanel(Engine::Panel which) override {
    if (which == Engine::Panel::Main) return &EA;
    // Any panel other than Main is the detached one, present only while detachedExists holds.
    return detachedExists ? &FEA : nullptr;
  }
  Engine::SequencerPanelView* sequencerPanel(Engine::Panel which) override {
    if (which == Engine::Panel::Main) return &SQ;
    return detachedExists ? &FSQ : nullptr;
  }

  void Send_NRPN(int number, int value) override {
    note("nrpn " + std::to_string(number) + "=" + std::to_string(value));
    nrpns.emplace_back(number, value);  // only what really left
  }

  int DestinationMenu() override {
    // Logs ModuleNew::MenuFlag as it stands when the list opens, which is how tests see the flag
    // the engine set.
    pickerCalls.push_back("destination " + std::to_string(ModuleNew::MenuFlag));
    return menuAnswer;
  }
  int AssignMenu() override {
    pickerCalls.push_back("assign");
    return menuAnswer;
  }
  int ParameterMenus(int kind, int max) override {
    pickerCalls.push_back("values " + std::to_string(kind) + " " + std::to_string(max));
    return menuAnswer;
  }
  // Returns nothing, so a note picker never hands a value back to its caller.
  void ShowNotePicker(int dataIndex) override { pickerCalls.push_back("note " + std::to_string(dataIndex)); }

  void note(const std::string& event) {
    events.push_back(event);
    // The event is logged before the throw, so the failing call still appears in events; an empty
    // failAt never matches.
    if (!failAt.empty() && event == failAt) throw std::runtime_error("view failed at " + event);
  }
  // Leaves failAt, menuAnswer, detachedExists and the panels' stored values as they are.
  void clear() {
    events.clear();
    nrpns.clear();
    pickerCalls.clear();
  }
};

// Selects a model the way start-up does (map, labels), gives it an edit
// buffer of zeros and plugs the recorder in.
inline void startModel(int model, EngineRecorder& rec) {
  // Sets the model, its map and its labels, and replaces the edit buffer with a fresh program of
  // ProgramDataSize zero bytes. Only then does it plug the recorder in as views, output and
  // pickers.
  ModuleNew::DORUZ_MODEL = model;
  MapModule::MphPam(model);
  ProgramLayout::publishLabels(model);
  Declaration_Module::EVL_EDIT = newProgram();
  Declaration_Module::EVL_EDIT->SetData(Bytes(Doruz_program::ProgramDataSize, 0));
  Engine::setViews(&rec);
  Engine::setOutput(&rec);
  Engine::setPickers(&rec);
}

inline int editByte(int index) { return Declaration_Module::EVL_EDIT->byte(static_cast<size_t>(index)); }
inline void setEditByte(int index, int value) {
  // The value is narrowed to uint8_t, so anything above 255 wraps modulo 256.
  Declaration_Module::EVL_EDIT->setByte(static_cast<size_t>(index), static_cast<uint8_t>(value));
}
inline Bytes editBlock() { return Declaration_Module::EVL_EDIT->GetData(); }
