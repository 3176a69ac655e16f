/*
 * Times switching the phantom banks window between two bank files. Setup runs once per benchmark:
 * an offscreen QApplication, a temporary folder as App_App_Path, the Desktop model and its header,
 * and the phantom wiring. It writes two bank files of SlotCount named initial programs and logs
 * them as banks 0 and 1. The window comes from PhanSnd::shared. Each iteration selects the other
 * row of its path list and repaints the program grid.
 */
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "core/files/phantom_module.h"
#include "core/files/whole_file.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_midi_module.h"
#include "files/phan_snd.h"
#include "files/phantom_wiring.h"

namespace {

namespace P = Phantom_Module;

// Switching the open phantom banks window between two unmodified banks, each
// read from its bank file of 128 programs and shown in the grid.
void BM_SwitchPhantomBank(benchmark::State& state) {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_phantom";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
  ProgramState::resetAll();
  // QTemporaryDir deletes the folder and both bank files when the function returns.
  QTemporaryDir folder;
  Declarations::App_App_Path = folder.path().toStdString() + "/";
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(ModuleNew::DesktopModel);
  PhantomWiring::install();
  for (int bank : {0, 1}) {
    // Slot 99 is only a staging area: each bank's programs are put there, saved as that bank's
    // file, then overwritten by the next bank.
    const int scratch = 99;
    for (int s = 0; s < P::SlotCount; ++s) {
      Doruz_program p;
      p.INITIALIZE();
      // The names carry both bank and slot, so the two files differ in every program.
      p.SetName("Bank " + std::to_string(bank) + " slot " + std::to_string(s));
      P::putCopy(scratch, s, p);
    }
    const std::string path = folder.filePath(QString::number(bank) + ".m_b").toStdString();
    WholeFile::write(path, P::Save_Phantom_Bank(scratch).content);
    P::LogPhantomPath(path, bank);
  }
  P::ReadWritePHAN("W");
  PhanSnd* w = PhanSnd::shared();
  QApplication::processEvents();
  int next = 1;
  for (auto _ : state) {
    w->pathList->selectRow(next);
    w->LPrGrid->repaint();
    // next alternates 1, 0, 1, ..., so consecutive iterations never select the same row.
    next = 1 - next;
  }
  delete w;
}
BENCHMARK(BM_SwitchPhantomBank)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
