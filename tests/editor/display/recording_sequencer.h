/*
 * Implements Engine::SequencerPanelView as a recorder: values, steps and key modes are stored, and
 * each write appends its kind to order so tests can check the call sequence. Through note(), any
 * write made while Declarations::GONOT is clear sets sawGonotOff.
 */
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/engine/engine_state.h"
#include "core/state/declarations.h"

// A sequencer panel that keeps what it was shown and whether GONOT was held.
struct RecordingSequencer : Engine::SequencerPanelView {
  std::map<int, int> items;
  std::array<int, 64> steps{};
  std::array<bool, 4> keyMode{};
  std::vector<std::string> order;
  bool sawGonotOff = false;

  void note(const std::string& what) {
    order.push_back(what);
    if (!Declarations::GONOT) sawGonotOff = true;
  }
  void Par_SetValue(int element, int value) override {
    items[element] = value;
    note("item" + std::to_string(element));
  }
  void Seq_SetValue(int k, int value) override {
    // An out-of-range step is logged in order but not stored.
    if (k >= 0 && k < 64) steps[static_cast<size_t>(k)] = value;
    note("step");
  }
  bool KeyMode(int track) const override { return keyMode[static_cast<size_t>(track)]; }
  void SetKeyMode(int track, bool on) override {
    keyMode[static_cast<size_t>(track)] = on;
    note("mode" + std::to_string(track));
  }
  // Per-track step arrays and refreshes are not recorded; StepValues always answers all zeros.
  std::array<int, 16> StepValues(int) const override { return {}; }
  void SetValueS(int, const std::array<int, 16>&) override {}
  void RefreshSeq(int) override {}
};
