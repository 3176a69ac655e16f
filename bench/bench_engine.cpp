// The parameter engine's three roads, measured on the real pieces: a knob of
// a real program panel to the bytes handed to the MIDI backend, a received
// NRPN from the queue to the stored byte and the control's new value, and a
// linked-envelope edit (three NRPNs). Targets: 20, 20 and 60 microseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "core/engine/engine_state.h"
#include "core/params/labels.h"
#include "core/params/map_module.h"
#include "core/program/doruz_program.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "editor/engine_wiring.h"
#include "editor/panel/edit_a_con.h"
#include "editor/panel/panel_views.h"
#include "midi/midi_backend.h"
#include "midi/midi_module.h"
#include "midi/receive_dispatcher.h"

namespace {

// Counts what reaches the wire and keeps nothing.
class CountingBackend : public MidiBackend {
 public:
  size_t bytes = 0;
  bool available() const override { return true; }
  std::vector<MidiPortInfo> sources() override { return {{"bench", "in", "in"}}; }
  std::vector<MidiPortInfo> destinations() override { return {{"bench", "out", "out"}}; }
  bool open(MidiRole, int) override { return true; }
  bool openVirtual(MidiRole, const std::string&) override { return true; }
  void close(MidiRole) override {}
  bool isOpen(MidiRole) const override { return true; }
  void write(MidiRole role, std::span<const uint8_t> b, Mark) override {
    if (role == MidiRole::Out) bytes += b.size();
  }
};

QApplication& app() {
  static int argc = 1;
  static char name[] = "bench_engine";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // never destroyed: Qt must outlive every static that touches it at exit
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// The edit road as the program runs it: the Desktop model, its panel, the
// MIDI output on a backend.
struct Editor {
  CountingBackend backend;
  std::unique_ptr<EditACon> panel;

  // drawn = false: the panel's controls still report, but the engine finds
  // no panel to draw on, which leaves the engine's and MIDI's own share.
  explicit Editor(bool drawn) {
    app();
    ProgramState::resetAll();
    MIDI_Module::setBackend(&backend);
    EngineWiring::install();
    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    MapModule::MphPam(ModuleNew::DORUZ_MODEL);
    Declarations::LoadLabels();
    Declaration_Module::EVL_EDIT = newProgram();
    Declaration_Module::EVL_EDIT->SetData(Bytes(Doruz_program::ProgramDataSize, 64));
    panel = std::make_unique<EditACon>(nullptr, Engine::Panel::Main);
    panel->SetParametersDK();
    if (!drawn) EditorPanels::unregisterPanel(panel.get());
  }
  ~Editor() {
    MIDI_Module::setBackend(nullptr);
    panel.reset();
    ProgramState::resetAll();
  }
};

void BM_KnobEditToBackend(benchmark::State& state) {
  Editor editor(state.range(0) != 0);
  QelVirCont& knob = editor.panel->ParV[40];  // "Volume"
  int value = 0;
  for (auto _ : state) {
    value = value == 100 ? 101 : 100;
    knob.chValue = value;
    knob.Send_Change();
  }
  if (editor.backend.bytes != static_cast<size_t>(state.iterations()) * 12) state.SkipWithError("not every edit reached the backend");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KnobEditToBackend)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ReceivedNrpnToByteAndControl(benchmark::State& state) {
  Editor editor(state.range(0) != 0);
  int value = 0;
  for (auto _ : state) {
    value = value == 100 ? 101 : 100;
    MIDI_Module::PRMC().Add(91, value);  // tempo, as the dispatcher queues it
    MIDI_Module::PAR_ON = 1;
    MIDI_Module::PArMIDITimer_Action();
  }
  const bool shown = state.range(0) == 0 || editor.panel->ParV[95].xValue == value;
  if (Declaration_Module::EVL_EDIT->byte(95) != value || !shown || editor.backend.bytes != 0)
    state.SkipWithError("received change not applied, or echoed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceivedNrpnToByteAndControl)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LinkedEnvelopeEdit(benchmark::State& state) {
  Editor editor(state.range(0) != 0);
  ModuleNew::SYNCenv = true;
  QelVirCont& attack = editor.panel->ParV[28];  // filter attack; moves all three envelopes
  int value = 0;
  for (auto _ : state) {
    value = value == 60 ? 61 : 60;
    attack.chValue = value;
    attack.Send_Change();
  }
  if (editor.backend.bytes != static_cast<size_t>(state.iterations()) * 36) state.SkipWithError("not every linked edit reached the backend");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinkedEnvelopeEdit)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
