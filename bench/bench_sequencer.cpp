// The sequencer page, measured on the real pieces: a full repaint of the
// editor's sequencer panel (background, titles, 8 controls and 64 step
// pictures rendered anew, then put on screen) at the widths 1150 and 575,
// and applying a 64-step template from the templates window up to the bytes
// handed to the MIDI backend. Targets: 8 ms and 1 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "core/params/labels.h"
#include "core/params/map_module.h"
#include "core/program/doruz_program.h"
#include "core/sequencer/sequence_templates.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "editor/engine_wiring.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "sequencer/seq_ae.h"
#include "sequencer/seqlib_win.h"
#include "sequencer/sequencer_links.h"

namespace {

void needApplication() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_sequencer";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

// The Desktop model with an edit program whose steps all differ, its
// sequencer panel shown at a width, and the MIDI output on a loopback backend.
struct Sequencer {
  LoopbackBackend backend;
  std::unique_ptr<SeqAE> panel;

  explicit Sequencer(int width) {
    needApplication();
    ProgramState::resetAll();
    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    MapModule::MphPam(ModuleNew::DORUZ_MODEL);
    Declarations::LoadLabels();
    Bytes data(Doruz_program::ProgramDataSize, 0);
    for (size_t k = 0; k < 64; ++k) data[120 + k] = static_cast<uint8_t>((k * 37) % 126);
    Declaration_Module::EVL_EDIT = newProgram();
    Declaration_Module::EVL_EDIT->SetData(data);
    // every template of bank A differs from the next in every step
    for (size_t p = 0; p < 128; ++p) {
      Bytes other = data;
      for (size_t k = 0; k < 64; ++k) other[120 + k] = static_cast<uint8_t>((k * 37 + p * 5 + 1) % 126);
      Declaration_Module::EVL_PROG[0][p] = newProgram();
      Declaration_Module::EVL_PROG[0][p]->SetData(other);
    }
    backend.openAll();
    MIDI_Module::setBackend(&backend);
    EngineWiring::install();
    SequencerLinks::install();
    panel = std::make_unique<SeqAE>(nullptr, true);
    const float s = static_cast<float>(width / 1150.0);
    panel->setBounds(0, 0, static_cast<int>(1150 * static_cast<double>(s)), static_cast<int>(670 * static_cast<double>(s)));
    panel->ScaleMe(s);
    for (int k = 0; k < 64; ++k) panel->Seq_SetValue(k, data[static_cast<size_t>(120 + k)], false);
    panel->show();
    QApplication::processEvents();
  }
  ~Sequencer() {
    delete SeqlibWin::existing();
    MIDI_Module::setBackend(nullptr);
    panel.reset();
    ProgramState::resetAll();
  }
};

// A full paint of the page put on screen. With range(1) set every step
// picture is drawn anew as after a change of scale; otherwise the steps keep
// the pictures of their unchanged values.
void BM_RepaintSequencerPage(benchmark::State& state) {
  Sequencer seq(static_cast<int>(state.range(0)));
  const bool drawStepsAnew = state.range(1) != 0;
  for (auto _ : state) {
    if (drawStepsAnew)
      for (int t = 0; t < 4; ++t) seq.panel->track(t).forgetPictures();
    seq.panel->repaintPanel();
    seq.panel->repaint();
    benchmark::DoNotOptimize(seq.panel->backing().constBits());
  }
}
BENCHMARK(BM_RepaintSequencerPage)
    ->ArgNames({"width", "stepsAnew"})
    ->Args({1150, 1})
    ->Args({575, 1})
    ->Args({1150, 0})
    ->Unit(benchmark::kMillisecond);

// A click on "->" of a template: 64 steps limited, stored, drawn on the panel
// and sent, the list redrawn.
void BM_ApplyTemplate(benchmark::State& state) {
  Sequencer seq(1150);
  SeqlibWin* window = SeqlibWin::shared();
  size_t bytes = 0;
  int row = 0;
  for (auto _ : state) {
    window->LBGrid_CellClick(row, 2);
    row = (row + 1) % 128;
    state.PauseTiming();
    for (const auto& sent : seq.backend.sentTo(MidiRole::Out)) bytes += sent.size();
    seq.backend.clearSent();
    state.ResumeTiming();
  }
  state.counters["bytes/apply"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ApplyTemplate)->Unit(benchmark::kMicrosecond);


}  // namespace

BENCHMARK_MAIN();
