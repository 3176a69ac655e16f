#include <QApplication>
#include <benchmark/benchmark.h>

#include "core/params/map_module.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "editor/edit_x.h"
#include "editor/editor_wiring.h"
#include "editor/panel/edit_a_con.h"

namespace {

void needApplication() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_editor_window";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

EditX* openEditor(int model) {
  needApplication();
  ProgramState::resetAll();
  ModuleNew::DORUZ_MODEL = model;
  Declarations::QHEAD = {0xF0, 0x01, static_cast<uint8_t>(model)};
  MapModule::MphPam(model);
  Declaration_Module::EVL_EDIT = newProgram();
  Declaration_Module::EVL_EDIT->INITIALIZE();
  EditorWiring::install();
  EditX* w = EditX::shared();
  QApplication::processEvents();
  return w;
}

// A resize of the editor window to a width it does not have yet, up to the
// finished repaint: the scale, every control's new picture, the page layout
// and the paint of the whole content. Widths alternate so each step rescales.
void BM_RescaleWindow(benchmark::State& state) {
  EditX* w = openEditor(static_cast<int>(state.range(0)));
  if (state.range(1) == 1) w->SwitchPanels();
  const int widths[] = {1150, 575, 863, 1725, 1035, 690};
  size_t next = 0;
  for (auto _ : state) {
    const int width = widths[next++ % std::size(widths)];
    w->setSize(width, width * 670 / 1150 + 20);
    while (w->content()->width() != width) QApplication::processEvents();
    w->content()->repaint();
    benchmark::DoNotOptimize(w->EA->ScaleWN);
  }
  delete w;
}
BENCHMARK(BM_RescaleWindow)
    ->ArgNames({"model", "sequencerPage"})
    ->Args({37, 0})
    ->Args({39, 0})
    ->Args({37, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
