#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "banks/bank_transfers.h"
#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "base/mesq.h"
#include "base/problem_report.h"
#include "core/files/data_framing.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "midi/program_send.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_server.h"
#include "support/program_on_jack.h"

namespace {

namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;

// The whole program against the emulated instrument over real JACK MIDI, on
// a fresh data folder that names the instrument's ports: the transfer windows
// as the bank windows will open them, the user's clicks on Start and in the
// retry question, and the banks file the program leaves at quit.
class BankTransfersOverJack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = JackServer::start(&serverError); }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    ASSERT_TRUE(server) << "JACK could not be started, so the transfers were not tested on real ports: " << serverError;
    std::string error;
    ASSERT_TRUE(jackClient.start(&error)) << "the emulated instrument could not join JACK: " << error;
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    ASSERT_TRUE(ProgramOnJack::start(dataDir.path(), ModuleNew::DesktopModel, &error)) << error;
  }

  void TearDown() override {
    if (M_REC* w = M_REC::current()) w->close();
    if (M_TRN* w = M_TRN::current()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProgramOnJack::stop();
    ProblemReport::handler() = nullptr;
  }

  static bool eventually(const std::function<bool()>& condition, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
    return true;
  }

  // Runs the receive the user started until its window closes; answers OK
  // to every retry question on the way.
  bool receiveUntilDone(M_REC* window, int ms) {
    QPointer<M_REC> w(window);
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [this] {
      if (MesQ* box = MesQ::current(); box && box->isVisible()) {
        ++questions;
        box->cmdOK[1]->click();
      }
    });
    answerer.start(20);
    w->StartCom->click();
    return eventually([&] { return !w || !w->isVisible(); }, ms);
  }

  const Bytes& slot(int bank, int program) const {
    return *D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(program)]->Data();
  }

  static inline std::unique_ptr<JackServer> server;
  static inline std::string serverError;
  QTemporaryDir dataDir;
  DoruzEmulator emulator{ModuleNew::DesktopModel};
  DoruzEmulatorJackClient jackClient{emulator};
  std::vector<std::string> problems;
  int questions = 0;
};

TEST_F(BankTransfersOverJack, ReceivingBankBPutsTheInstrumentsProgramsIntoTheTableAndTheBanksFile) {
  BankTransfers::showReceive(BankTransferKind::BankB);
  ASSERT_TRUE(receiveUntilDone(M_REC::current(), 60000)) << "the receive did not finish";
  EXPECT_EQ(questions, 0);
  for (int p = 0; p < 128; ++p) ASSERT_EQ(slot(1, p), emulator.banks[1][static_cast<size_t>(p)]) << "program " << p;
  EXPECT_NE(slot(0, 0), emulator.banks[0][0]) << "bank A was not asked for";

  App::Event_Close();  // quit: the banks go to the data folder
  std::ifstream in(dataDir.filePath(ZIZ_FileL_Module::AppDataFileName).toStdString(), std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Bytes banks = ZIZ_FileL_Module::allBanksContent(file);
  ASSERT_EQ(banks.size(), ZIZ_FileL_Module::AllBanksBytes);
  for (int p = 0; p < 128; ++p) {
    const auto at = banks.begin() + static_cast<long>(ZIZ_FileL_Module::BankBytes + 256 * static_cast<size_t>(p));
    ASSERT_EQ(Bytes(at, at + 256), emulator.banks[1][static_cast<size_t>(p)]) << "program " << p << " in the file";
  }
  EXPECT_TRUE(problems.empty());
}

TEST_F(BankTransfersOverJack, ReceivingAllBanksAsksAgainForALostAnswerAndCompletesAll384) {
  emulator.dropRequest(200);
  BankTransfers::showReceive(BankTransferKind::AllBanks);
  ASSERT_TRUE(receiveUntilDone(M_REC::current(), 120000)) << "the receive did not finish";
  EXPECT_EQ(questions, 1) << "one lost answer, one question";
  for (int b = 0; b < 3; ++b)
    for (int p = 0; p < 128; ++p)
      ASSERT_EQ(slot(b, p), emulator.banks[static_cast<size_t>(b)][static_cast<size_t>(p)]) << "bank " << b << " program " << p;
  EXPECT_TRUE(problems.empty());
}

TEST_F(BankTransfersOverJack, TransmittingBankCPutsExactlyTheTablesProgramsIntoTheInstrumentsBankC) {
  ASSERT_NE(slot(2, 0), emulator.banks[2][0]);
  BankTransfers::transmitBanks(BankTransferKind::BankC);
  QPointer<M_TRN> w(M_TRN::current());
  w->StartCom->click();
  ASSERT_TRUE(eventually([&] { return w->StartCom->isEnabled(); }, 60000)) << "the transmit did not finish";
  EXPECT_EQ(w->Stat->text(), "Program Bank C Sent!");
  ASSERT_TRUE(eventually([&] { return emulator.banks[2][127] == slot(2, 127); }, 5000));
  for (int p = 0; p < 128; ++p) ASSERT_EQ(emulator.banks[2][static_cast<size_t>(p)], slot(2, p)) << "program " << p;
  EXPECT_EQ(emulator.receivedSysex().size(), 128u) << "one dump per program, nothing else";
  EXPECT_TRUE(problems.empty());
}

TEST_F(BankTransfersOverJack, AProgramWrittenToASlotLandsThereAndInTheTable) {
  const Bytes data = DoruzEmulator::patternProgram(0, 99);
  auto program = newProgram();
  program->SetData(data);
  ZZZZZ::Send_Write_Program(*program, 1, 77);
  EXPECT_EQ(slot(1, 77), data);
  ASSERT_TRUE(eventually([&] { return emulator.banks[1][77] == data; }, 5000)) << "the instrument never stored it";
  EXPECT_EQ(emulator.receivedSysex().size(), 1u);
}

}  // namespace
