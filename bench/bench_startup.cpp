#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "base/problem_report.h"
#include "core/files/data_framing.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "editor/edit_x.h"
#include "shell/intr.h"

// Start-up to the editor window on screen (the start window's fixed 2.4 s left
// out: its last tick is fired at once) and the save of the banks file at quit.
namespace {

using Clock = std::chrono::steady_clock;

// Seconds since boot at which this process started, from /proc (10 ms steps).
double processStartSinceBoot() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: start time in clock ticks
  return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double nowSinceBoot() {
  timespec t{};
  clock_gettime(CLOCK_BOOTTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// When this program's own code first ran, after the libraries were loaded.
const double codeStartSinceBoot = nowSinceBoot();

QApplication& application() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// A data folder as a second start finds it: stored model and banks.
struct StoredFolder {
  QTemporaryDir dir;
  StoredFolder() {
    std::ofstream ini(dir.path().toStdString() + "/corvanta.ini");
    for (int i = 0; i < 49; ++i) ini << (i == 32 ? "100" : "") << "\n";
    ini << "37\n";
  }
};

// The start window shows for a fixed 2.4 s; that wait is not start-up work.
constexpr double StartWindowWait = 6 * Intr::TickMs / 1000.0;

double lastOpenSeconds = 0;  // App::Event_Open alone, for the breakdown

void startToMainWindow(const QString& folder) {
  ProgramState::resetAll();
  ProblemReport::handler() = [](const std::string&) {};
  App::setDataDir(folder);
  static const bool wired = [] {
    App::wireWindows();
    return true;
  }();
  (void)wired;
  Intr::instance();
  const double openStart = nowSinceBoot();
  const bool opened = App::Event_Open();
  lastOpenSeconds = nowSinceBoot() - openStart;
  if (!opened) return;
  Intr* start = Intr::instance();
  start->Event_Open();
  // The start window's own timer runs as it does for the musician; the fixed
  // wait is taken off afterwards.
  while (EditX::existing() == nullptr || !EditX::existing()->isVisible()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  QCoreApplication::processEvents();
}

void closeDown() {
  App::Event_Close();
  delete EditX::existing();  // the next start builds the editor anew (no exit question)
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Once per process: from the process's start (loading Qt included) to the
// main window on screen.
void BM_ProcessStartToMainWindow(benchmark::State& state) {
  StoredFolder folder;
  for (auto _ : state) {
    const double processStart = processStartSinceBoot();
    application();
    const double applicationReady = nowSinceBoot();
    startToMainWindow(folder.dir.path());
    const double shown = nowSinceBoot();
    state.SetIterationTime(shown - processStart - StartWindowWait);
    state.counters["libraries_ms"] = (codeStartSinceBoot - processStart) * 1000;
    state.counters["qapplication_ms"] = (applicationReady - codeStartSinceBoot) * 1000;
    state.counters["startup_ms"] = (shown - applicationReady - StartWindowWait) * 1000;
    state.counters["open_event_ms"] = lastOpenSeconds * 1000;
    closeDown();
  }
}
BENCHMARK(BM_ProcessStartToMainWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Start-up inside a running process: settings, banks, tables, MIDI ports,
// start window and main window.
void BM_StartUpToMainWindow(benchmark::State& state) {
  application();
  StoredFolder folder;
  for (auto _ : state) {
    const double begin = nowSinceBoot();
    startToMainWindow(folder.dir.path());
    state.SetIterationTime(nowSinceBoot() - begin - StartWindowWait);
    closeDown();
  }
}
BENCHMARK(BM_StartUpToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole save of "doruz4.dat" at quit: format, temporary file, flush, rename.
void BM_SaveAllBanksFile(benchmark::State& state) {
  QTemporaryDir dir;
  ProgramState::resetAll();
  ModuleNew::DORUZ_MODEL = 37;
  Declarations::App_App_Path = dir.path().toStdString() + "/";
  ZIZ_FileL_Module::PreLoad_App({});
  for (auto _ : state) {
    const auto saved = ZIZ_FileL_Module::PreSave_App();
    if (!saved || !saved->ok) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 98330);
}
BENCHMARK(BM_SaveAllBanksFile)->Unit(benchmark::kMicrosecond);

void BM_FormatAllBanks(benchmark::State& state) {
  ProgramState::resetAll();
  ModuleNew::DORUZ_MODEL = 37;
  ZIZ_FileL_Module::PreLoad_App({});
  for (auto _ : state) benchmark::DoNotOptimize(ZIZ_FileL_Module::Save_Doruz_All_Banks());
}
BENCHMARK(BM_FormatAllBanks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
