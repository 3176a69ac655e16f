// Sound-design figures: one breeding pass of 128 kids, the 101 morph steps,
// and one Morpher slider step from the move to the bytes at the backend, as
// one edit-buffer dump and parameter by parameter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>
#include <memory>
#include <random>

#include "core/params/labels.h"
#include "core/params/program_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_midi_module.h"
#include "core/tools/breeding.h"
#include "core/tools/morphing.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "tools/morpher.h"

#include "counting_backend.h"

namespace {

namespace D = Declaration_Module;

QApplication& app() {
  static int argc = 1;
  static char name[] = "bench_tools";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// The Desktop's tables and a bank table of initial programs, two of them
// made different.
void desktop() {
  ProgramState::resetAll();
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(ModuleNew::DesktopModel);
  Declarations::LoadLabels();
  ProgramLayout::publishLabels(ModuleNew::DesktopModel);
  D::EVL_EDIT = newProgram();
  D::EVL_EDIT->INITIALIZE();
  for (int b = 0; b < 3; ++b)
    for (int s = 0; s < D::BankSlots; ++s) {
      ProgramRef p = newProgram();
      p->INITIALIZE();
      for (size_t i = 0; i < 100; ++i) p->setByte(i, static_cast<uint8_t>((i * 7 + static_cast<size_t>(s)) % 100));
      D::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)] = p;
    }
}

SoundDesign::ProgramBytes bank(int slot) { return *SoundDesign::bytesOf(D::EVL_PROG[0][static_cast<size_t>(slot)].get()); }

// The pass as the window runs it: the 128 kids and their records.
void BM_Breed128Offspring(benchmark::State& state) {
  desktop();
  const auto mode = static_cast<Breeding::Mode>(state.range(0));
  const auto mother = bank(1), father = bank(2);
  std::array<bool, 401> excluded{};
  auto kids = std::make_unique<Breeding::Kids>();
  for (auto _ : state) {
    std::mt19937 random(7);
    Breeding::breed(mode, mother, father, excluded, D::sp_min, D::sp_max, random, *kids);
    for (int k = 0; k < Breeding::KidCount; ++k)
      D::MW_Kid[static_cast<size_t>(k)] = SoundDesign::programOf((*kids)[static_cast<size_t>(k)]);
    benchmark::DoNotOptimize(D::MW_Kid[127].get());
  }
}
BENCHMARK(BM_Breed128Offspring)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// All 101 steps and their records, as every "Get", target and option does.
void BM_Morph101Steps(benchmark::State& state) {
  desktop();
  const auto base = bank(3), target = bank(4);
  Morphing::HeldFlags held{};
  auto steps = std::make_unique<Morphing::Steps>();
  std::vector<ProgramRef> records(Morphing::StepCount);
  for (auto _ : state) {
    Morphing::morph(base, target, held, D::sp_min, D::sp_max, *steps);
    for (int s = 0; s < Morphing::StepCount; ++s)
      records[static_cast<size_t>(s)] = SoundDesign::programOf((*steps)[static_cast<size_t>(s)]);
    benchmark::DoNotOptimize(records[100].get());
  }
}
BENCHMARK(BM_Morph101Steps)->Unit(benchmark::kMicrosecond);

// One slider value change of the Morpher window until its bytes are at the
// backend. The queue's clock moves past the rest after each dump, so every
// step leaves at once. Arg 1: parameter by parameter.
void BM_MorpherSliderStepToBackend(benchmark::State& state) {
  app();
  desktop();
  Program_Module::E_FIX = state.range(0) == 1;
  CountingBackend backend;
  int64_t clock = 0;
  MIDI_Module::outputQueue().setClock([&] { return clock; });
  MIDI_Module::setBackend(&backend);
  Morpher* w = Morpher::shared();
  int value = 40;
  for (auto _ : state) {
    clock += OutputQueue::SysexRestMs;
    value = value == 40 ? 41 : 40;
    w->qSv->setValue(value);
  }
  if (backend.messages == 0) state.SkipWithError("nothing sent");
  state.counters["messages_per_step"] = static_cast<double>(backend.messages) / static_cast<double>(state.iterations());
  state.counters["bytes_per_step"] = static_cast<double>(backend.byteCount) / static_cast<double>(state.iterations());
  MIDI_Module::setBackend(nullptr);
  MIDI_Module::outputQueue().setClock({});
  ProgramState::resetAll();
}
BENCHMARK(BM_MorpherSliderStepToBackend)->ArgName("nrpn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
