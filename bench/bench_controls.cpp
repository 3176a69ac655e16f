/*
 * Times three control workloads under one offscreen QApplication: drawing a 111-control panel into
 * an image after changing every value, rescaling that panel, and single drag steps on an envelope
 * graph. Each benchmark calls needApplication before making any control. The drag benchmark routes
 * the graph's parameter changes through GraphEngine back into the same graph, and uninstalls that
 * sink before the graph goes away.
 */
#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <vector>

#include "controls/control_links.h"
#include "controls/env_class.h"
#include "controls/qel_vir_cont.h"

namespace {

void needApplication() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_controls";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

// A panel's worth of controls in the proportions of the program panel:
// mostly knobs, then value boxes and LED switches.
std::vector<QelVirCont> panel() {
  std::vector<QelVirCont> controls(111);
  for (int i = 0; i < 111; ++i) {
    // Twelve controls per row; i = 25 lands in column 1, row 2, at (90, 200).
    const int col = i % 12, row = i / 12;
    // The value-box test runs first, so i = 13 (13 % 5 == 3 and 13 % 7 == 6) becomes a value box,
    // not an LED.
    if (i % 5 == 3)
      controls[i].InitializeMe(i, "Destination", 20 + 70 * col, 40 + 80 * row, 120, 32, 0, 120, QelVirCont::ValueBox,
                               7, 0);
    else if (i % 7 == 6)
      controls[i].InitializeMe(i, "Sync", 20 + 70 * col, 40 + 80 * row, 65, 16, 0, 1, QelVirCont::LedLeft, 7, 0);
    else
      controls[i].InitializeMe(i, "Osc 1 Freq", 20 + 70 * col, 40 + 80 * row, 65, 64, 0, 127, QelVirCont::Knob, 7,
                               0);
    controls[i].NRPN = i;
    controls[i].setValue(i, false);
  }
  return controls;
}

void BM_PaintPanelOf111Controls(benchmark::State& state) {
  needApplication();
  auto controls = panel();
  QImage host(900, 800, QImage::Format_ARGB32_Premultiplied);
  int v = 0;
  for (auto _ : state) {
    ++v;
    // Shifting every value by one each iteration gives a different value on each pass.
    for (auto& c : controls) c.setValue((c.xIndex + v) % 128, false);
    QPainter p(&host);
    for (const auto& c : controls) p.drawImage(c.Left, c.Top, c.ImageX);
  }
}
BENCHMARK(BM_PaintPanelOf111Controls)->Unit(benchmark::kMillisecond);

void BM_RescalePanelOf111Controls(benchmark::State& state) {
  needApplication();
  auto controls = panel();
  bool big = false;
  for (auto _ : state) {
    // Alternating 1.5 and 1.0 makes every iteration a real change of scale.
    big = !big;
    for (auto& c : controls) c.ScaleMe(big ? 1.5f : 1.0f);
  }
}
BENCHMARK(BM_RescalePanelOf111Controls)->Unit(benchmark::kMillisecond);

// The engine's part of a drag step: show the value on the graph again.
struct GraphEngine : ParamChangeSink {
  EnvClass* graph = nullptr;
  void SendParamChange(int, int dataIndex, int, int, int value, bool) override {
    // The graph was set up with parameters 28 to 31, so subtracting 28 gives its point 0 to 3.
    graph->SetValue(dataIndex - 28, value);
  }
};

void BM_EnvelopeDragStep(benchmark::State& state) {
  needApplication();
  EnvClass env;
  env.resize(218, 80);
  env.InitializePar(28, 29, 30, 31);
  env.InitializeNR(20, 21, 22, 23);
  env.SetValueS(64, 64, 64, 64);
  GraphEngine engine;
  engine.graph = &env;
  ControlLinks::setParamChangeSink(&engine);
  // The press lands on the graph's point 2, in the widget's coordinates.
  const int x = env.XX[2] + env.Eleft, y = env.YY[2] + env.ETop;
  env.Event_MouseDown(x, y);
  int step = 0;
  for (auto _ : state) {
    ++step;
    // Offsets cycle through 0 to 19 right and 0 to 14 up; step 1 drags to (x+1, y-1).
    env.Event_MouseDrag(x + (step % 20), y - (step % 15));
  }
  env.Event_MouseUp(x, y);
  // The sink points at a local that dies with this function, so it is cleared first.
  ControlLinks::setParamChangeSink(nullptr);
}
BENCHMARK(BM_EnvelopeDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
