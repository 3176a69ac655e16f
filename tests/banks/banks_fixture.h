#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "banks/bank_grid.h"
#include "banks/banks_wiring.h"
#include "banks/prx.h"
#include "base/problem_report.h"
#include "core/files/data_framing.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "menu_driver.h"
#include "midi/loopback_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_loopback.h"
#include "test_senders.h"

// The bank windows as start-up wires them, the factory banks in the bank
// table, and the emulated instrument behind a loopback backend whose clock
// the test moves. The program sends are the plain test senders.
class BanksTest : public ::testing::Test {
 protected:
  using Bytes = std::vector<uint8_t>;
  using MessageList = std::vector<Bytes>;

  void SetUp() override {
    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    Declarations::QHEAD = {0xF0, 0x01, 0x25};
    Declarations::NL = "\n";
    Declarations::MACX = true;
    Declarations::App_App_Path = dataDir.path().toStdString() + "/";
    App::InitCat();
    Declaration_Module::EVL_EDIT = newProgram();
    Declaration_Module::EVL_EDIT->INITIALIZE();
    ZIZ_FileL_Module::PreLoad_App({});
    backend.setClock([this] { return clock; });
    backend.openAll();
    MIDI_Module::outputQueue().setClock([this] { return clock; });
    MIDI_Module::setBackend(&backend);
    connectEmulator(emulator, backend);
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    midiHooks().editorStatus = [this](const std::string& text) { status = text; };
    BanksWiring::install();
    installTestSenders();
  }

  void TearDown() override {
    MIDI_Module::setBackend(nullptr);
    MIDI_Module::outputQueue().setClock({});
    ProblemReport::handler() = nullptr;
    midiHooks() = {};
  }

  // Lets every rest of the output queue pass.
  void drain() {
    for (int i = 0; i < 50 && !MIDI_Module::outputQueue().idle(); ++i) {
      clock += OutputQueue::SysexRestMs;
      MIDI_Module::outputQueue().pump();
    }
  }
  // Forgets what went out so far, including what still waited in the queue.
  void clearSent() {
    drain();
    backend.clearSent();
  }
  MessageList toInstrument() {
    drain();
    return backend.sentTo(MidiRole::Out);
  }
  std::vector<Bytes> dumpsSent() {
    std::vector<Bytes> dumps;
    for (const Bytes& m : toInstrument())
      if (m.size() > 3 && m[0] == 0xF0) dumps.push_back(m);
    return dumps;
  }

  PRX* openBanks() {
    PRX* w = PRX::shared();
    w->show();
    QApplication::processEvents();
    return w;
  }

  static QMenu* openMenu() { return MenuDriver::openMenu(); }
  static bool choose(const QString& text) { return MenuDriver::choose(text); }

  static void clickCell(BankGrid* grid, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    grid->scrollTo(grid->rows().index(row, column));
    QTest::mouseClick(grid->viewport(), button, {}, grid->cellRect(row, column).center());
  }

  static Bytes slotData(int bank, int slot) {
    return Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)]->GetData();
  }

  QTemporaryDir dataDir;
  LoopbackBackend backend;
  DoruzEmulator emulator{0x25};
  int64_t clock = 1000;
  std::vector<std::string> problems;
  std::string status;
};
