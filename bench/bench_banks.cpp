#include <QApplication>
#include <benchmark/benchmark.h>

#include "banks/banks_wiring.h"
#include "banks/program_grids.h"
#include "banks/prx.h"
#include "core/files/data_framing.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"

namespace {

PRX* openBanks(int model) {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_banks";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
  ProgramState::resetAll();
  ModuleNew::DORUZ_MODEL = model;
  Declarations::QHEAD = {0xF0, 0x01, static_cast<uint8_t>(model)};
  ZIZ_FileL_Module::PreLoad_App({});
  BanksWiring::install();
  PRX* w = PRX::shared();
  w->show();
  QApplication::processEvents();
  return w;
}

// Refilling all three grids of the open program banks window from the bank
// table (what opening the window does), drawn once.
void BM_RefillThreeGrids(benchmark::State& state) {
  PRX* w = openBanks(ModuleNew::DesktopModel);
  for (auto _ : state) {
    w->refillGrids();
    w->repaint();
  }
  delete w;
}
BENCHMARK(BM_RefillThreeGrids)->Unit(benchmark::kMillisecond);

// The 384 row refreshes after a bank load or the factory presets, with
// every name changed so each one rewrites its row.
void BM_RefreshEveryRow(benchmark::State& state) {
  PRX* w = openBanks(ModuleNew::DesktopModel);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string name = "Round " + std::to_string(++round);
    for (auto& bank : Declaration_Module::EVL_PROG)
      for (auto& p : bank)
        if (p) p->SetName(name);
    state.ResumeTiming();
    for (int b = 0; b < 3; ++b)
      for (int s = 0; s < 128; ++s) Program_Module::BankList(b, s);
    w->repaint();
  }
  delete w;
}
BENCHMARK(BM_RefreshEveryRow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
