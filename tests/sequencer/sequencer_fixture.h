#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/pref_module.h"
#include "base/problem_report.h"
#include "base/value_menus/value_popup.h"
#include "core/params/labels.h"
#include "core/params/map_module.h"
#include "core/program/doruz_program.h"
#include "core/state/declaration_module.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "editor/command_router.h"
#include "editor/engine_wiring.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "sequencer/seq_ae.h"
#include "sequencer/sequencer_links.h"

// The sequencer on the real pieces: the editor's sequencer panel (without
// the editor window), the engine, the command router, MIDI_Module and a
// loopback backend that records what reaches the instrument's port.
class SequencerTest : public ::testing::Test {
 protected:
  using Pairs = std::vector<std::pair<int, int>>;
  using Messages = std::vector<std::vector<uint8_t>>;
  static constexpr int DK = ModuleNew::DesktopModel;
  static constexpr int KB = ModuleNew::KeyboardModel;
  static constexpr uint8_t Channel = 2;

  // withPanel false: the editor window builds the panel (EditX.SQ).
  void start(int model = DK, bool withPanel = true) {
    ModuleNew::DORUZ_MODEL = model;
    MapModule::MphPam(model);
    Declarations::LoadLabels();
    Declaration_Module::EVL_EDIT = newProgram();
    Declaration_Module::EVL_EDIT->SetData(Bytes(Doruz_program::ProgramDataSize, 0));
    backend.openAll();
    MIDI_Module::setBackend(&backend);
    Key_Piano_Module::MIDI_CH = Channel;
    Pref_Module::Pref_Control[Pref_Module::PrefWheelDir] = 1;  // the preferences' default
    EngineWiring::install();
    CommandRouter::install();
    SequencerLinks::install();
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    if (withPanel) {
      panel = std::make_unique<SeqAE>(nullptr, true);
      panel->resize(1150, 670);
    }
    backend.clearSent();
  }

  void TearDown() override {
    ValuePopup::setPresenter(nullptr);
    MIDI_Module::setBackend(nullptr);
    ProblemReport::handler() = nullptr;
    SequencerLinks::showStepNotePicker = nullptr;
    panel.reset();
  }

  Messages wire() const { return backend.sentTo(MidiRole::Out); }

  // The NRPNs on the wire as (number, value), from their four controller messages.
  Pairs nrpns() const {
    Pairs out;
    const Messages m = wire();
    for (size_t i = 0; i + 3 < m.size(); i += 4)
      out.emplace_back(m[i][2] * 128 + m[i + 1][2], m[i + 2][2] * 128 + m[i + 3][2]);
    return out;
  }

  static Messages nrpnBytes(int number, int value) {
    const uint8_t s = 0xB0 + Channel;
    return {{s, 99, static_cast<uint8_t>(number >> 7)},
            {s, 98, static_cast<uint8_t>(number & 127)},
            {s, 6, static_cast<uint8_t>(value >> 7)},
            {s, 38, static_cast<uint8_t>(value & 127)}};
  }

  static int editByte(int index) { return Declaration_Module::EVL_EDIT->byte(static_cast<size_t>(index)); }
  static void setEditSteps(int track, const std::array<int, 16>& values) {
    for (int i = 0; i < 16; ++i)
      Declaration_Module::EVL_EDIT->setByte(static_cast<size_t>(120 + 16 * track + i), static_cast<uint8_t>(values[static_cast<size_t>(i)]));
  }
  static std::array<int, 16> editSteps(int track) {
    std::array<int, 16> v{};
    for (int i = 0; i < 16; ++i) v[static_cast<size_t>(i)] = editByte(120 + 16 * track + i);
    return v;
  }
  // The panel shows what the edit buffer holds.
  void expectPanelShowsEdit() const {
    for (int k = 0; k < 64; ++k)
      EXPECT_EQ(panel->track(k / 16).xValue[static_cast<size_t>(k % 16)], editByte(120 + k)) << "step " << k;
  }

  LoopbackBackend backend;
  std::unique_ptr<SeqAE> panel;
  std::vector<std::string> problems;
};

// Answers every pop-up menu with a fixed tag and notes what it was shown.
class AnsweringMenus : public MenuPresenter {
 public:
  int32_t answer = -1;
  std::vector<std::string> shown;
  QPoint at;
  int32_t present(const ValueMenus::MenuItem& root, QPoint screenPos) override {
    for (const auto& c : root.children) shown.push_back(c.text + "=" + std::to_string(c.tag));
    at = screenPos;
    return answer;
  }
};
