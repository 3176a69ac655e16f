#include <QApplication>
#include <benchmark/benchmark.h>

#include "core/params/map_module.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "editor/display/program_display.h"
#include "editor/panel/edit_a_con.h"

namespace {

void needApplication() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_editor_panel";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

ProgramRef programWith(int seed) {
  ProgramRef p = newProgram();
  Bytes data(256);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 13 + static_cast<size_t>(seed)) % 128);
  p->SetData(data);
  return p;
}

// A panel on screen as the editor shows it at width 1150 (scale 1).
std::unique_ptr<EditACon> shownPanel(int model) {
  needApplication();
  ModuleNew::DORUZ_MODEL = model;
  MapModule::MphPam(model);
  Declaration_Module::EVL_EDIT = newProgram();
  Declaration_Module::EVL_EDIT->INITIALIZE();
  auto panel = std::make_unique<EditACon>(nullptr, Engine::Panel::Main);
  panel->show();
  QApplication::processEvents();
  return panel;
}

// A whole received program reaching the screen: every control, the graphs,
// the labels, and the paint events that put them on screen.
void BM_DisplayWholeProgram(benchmark::State& state) {
  const auto panel = shownPanel(static_cast<int>(state.range(0)));
  const ProgramRef a = programWith(1), b = programWith(2);
  bool flip = false;
  for (auto _ : state) {
    ProgramDisplay::Display(flip ? *a : *b);
    QApplication::processEvents();
    flip = !flip;
  }
}
BENCHMARK(BM_DisplayWholeProgram)->Arg(ModuleNew::DesktopModel)->Arg(ModuleNew::KeyboardModel)
    ->Unit(benchmark::kMillisecond);

// A full repaint of the program page at width 1150: background, titles, LCD,
// all control pictures, then the panel and its children on screen.
void BM_FullRepaintProgramPage(benchmark::State& state) {
  const auto panel = shownPanel(ModuleNew::DesktopModel);
  ProgramDisplay::Display(*programWith(3));
  for (auto _ : state) {
    panel->repaintPanel();
    panel->repaint();
  }
}
BENCHMARK(BM_FullRepaintProgramPage)->Unit(benchmark::kMillisecond);

// Rescaling the panel to a new width's scale and repainting it.
void BM_RescalePanel(benchmark::State& state) {
  const auto panel = shownPanel(ModuleNew::DesktopModel);
  ProgramDisplay::Display(*programWith(4));
  bool flip = false;
  for (auto _ : state) {
    const float s = flip ? 1.0f : 0.5f;
    panel->setBounds(0, 20, static_cast<int>(1150 * s), static_cast<int>(670 * s));
    panel->ScaleMe(s);
    panel->repaint();
    flip = !flip;
  }
}
BENCHMARK(BM_RescalePanel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
