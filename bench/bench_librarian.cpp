/*
 * Times two library operations of the bank manager window, each followed by a repaint: appending
 * 10,000 programs to one category, and pasting a clipboard bank of 128 programs. Both benchmarks
 * first call openBankManager. It builds one offscreen QApplication for the process, resets the
 * shared program state, sets the Desktop model and header, pre-loads the app data, and activates
 * the shared MBANK window. Both benchmarks delete that window when they finish. Category clearing
 * runs with timing paused, so each timed iteration starts from an empty category.
 */
#include <QApplication>
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "core/files/data_framing.h"
#include "core/library/library_store.h"
#include "core/library/program_clipboard.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "librarian/library_display.h"
#include "librarian/mbank.h"

namespace {

namespace L = PROG_Lib_Module;

MBANK* openBankManager() {
  // The static lambda runs once, so the second benchmark reuses the application the first one
  // created.
  static QApplication* app = [] {
    // The offscreen platform is set only when QT_QPA_PLATFORM is unset, so a caller's choice still
    // wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_librarian";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
  ProgramState::resetAll();
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  Declarations::QHEAD = {0xF0, 0x01, 0x25};
  App::InitCat();
  ZIZ_FileL_Module::PreLoad_App({});
  MBANK* w = MBANK::shared();
  w->Event_Activate();
  QApplication::processEvents();
  return w;
}

// 10,000 programs appended to one category as one batch, then the category
// shown: its list of 10,000 rows refilled and drawn.
void BM_AddTenThousandToOneCategoryAndShowIt(benchmark::State& state) {
  MBANK* w = openBankManager();
  std::vector<ProgramRef> programs;
  // The indices cycle through three banks of 128 slots, so the 10,000 entries repeat the same 384
  // programs. For example, i = 130 gives bank 1, slot 2.
  for (int i = 0; i < 10000; ++i) programs.push_back(Declaration_Module::EVL_PROG[i % 3][i % 128]);
  for (auto _ : state) {
    state.PauseTiming();
    // Category 5 is emptied and made current outside the timed part, so every append lands in an
    // empty category that is the one on screen.
    L::clearCategory(5);
    L::Cur_Cat = 5;
    state.ResumeTiming();
    L::addToCategory(programs, 5);
    w->repaint();
  }
  benchmark::DoNotOptimize(L::LIB_SIZE(5));
  delete w;
}
BENCHMARK(BM_AddTenThousandToOneCategoryAndShowIt)->Unit(benchmark::kMillisecond);

// A copied bank of 128 pasted into the category shown (the library list's
// "Paste"), which is redrawn once.
void BM_PasteABankOf128IntoTheLibrary(benchmark::State& state) {
  MBANK* w = openBankManager();
  ProgramClipboard::clear();
  // The clipboard is filled once and never cleared in the loop, so each iteration pastes the same
  // programs.
  for (const ProgramRef& p : Declaration_Module::EVL_PROG[0]) ProgramClipboard::append(p);
  // Category 7 is shown before the loop, so the paste targets it.
  L::Libra_DisplayCat(7);
  for (auto _ : state) {
    state.PauseTiming();
    L::clearCategory(7);
    state.ResumeTiming();
    w->LbGrid_MenuAction(1);
    w->repaint();
  }
  benchmark::DoNotOptimize(L::LIB_SIZE(7));
  delete w;
}
BENCHMARK(BM_PasteABankOf128IntoTheLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
