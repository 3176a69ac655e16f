#include <gtest/gtest.h>

#include <QApplication>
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
#include "controls/qel_label.h"
#include "core/files/data_framing.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/edit_x.h"
#include "editor/editor_wiring.h"
#include "midi/program_send.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_server.h"
#include "support/jack_test_support.h"
#include "support/other_jack_device.h"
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
    delete EditX::existing();
    ProgramOnJack::stop();
    ProblemReport::handler() = nullptr;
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

  // The editor as the user has it, once it holds the instrument's edit buffer.
  EditX* showEditor() {
    EditX::hooks().quit = [] {};
    EditorWiring::showEditor();
    EditX* editor = EditX::existing();
    if (!editor || !eventually([&] { return D::EVL_EDIT->GetData() == emulator.editBuffer; }, 5000)) return nullptr;
    return editor;
  }

  // Another device's messages, `perTick` of them every `everyMs` in turn
  // while the test waits; counts what it sent.
  // Sends until `until` holds, if given.
  struct Traffic {
    Traffic(OtherJackDevice& device, std::vector<Bytes> messages, int everyMs, int perTick = 1,
            std::function<bool()> until = {}) {
      QObject::connect(&timer, &QTimer::timeout, [this, &device, perTick, until, messages = std::move(messages)] {
        if (until && until()) return timer.stop();
        for (int i = 0; i < perTick; ++i, ++sent) device.send(messages[sent % messages.size()]);
      });
      timer.start(everyMs);
    }
    QTimer timer;
    size_t sent = 0;
  };

  // Any modal window but the receive's own that opens while the test waits.
  struct ModalWatch {
    ModalWatch() {
      QObject::connect(&timer, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !qobject_cast<M_REC*>(modal)) {
          seen.push_back(modal->metaObject()->className());
          modal->close();
        }
      });
      timer.start(5);
    }
    QTimer timer;
    std::vector<std::string> seen;
  };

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

// A device that floods the input with short dumps (as a faulty merge or a
// stuck sender does) must not stop the receive: each is named on the status
// line, never in a box the user has to click away.
TEST_F(BankTransfersOverJack, AFloodOfShortDumpsFromAnotherDeviceIsNamedOnTheStatusLineAndTheReceiveCompletes) {
  EditX* editor = showEditor();
  ASSERT_NE(editor, nullptr) << "the editor never showed the instrument's edit buffer";
  OtherJackDevice other;
  std::string error;
  ASSERT_TRUE(other.start(&error)) << error;
  const std::vector<Bytes> shortDumps = {
      {0xF0, 0x01, 0x25, 0x02, 0xF7},
      {0xF0, 0x01, 0x25, 0x03, 0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x01, 0x02, 0xF7},
      {0xF0, 0x01, 0x27, 0x02, 0x01, 0x05, 0xF7},
  };
  const Bytes editBefore = D::EVL_EDIT->GetData();
  const Bytes bankABefore = slot(0, 0);

  BankTransfers::showReceive(BankTransferKind::BankB);
  ModalWatch modals;
  Traffic flood(other, shortDumps, 5, 8);
  const bool finished = receiveUntilDone(M_REC::current(), 60000);
  flood.timer.stop();
  ASSERT_TRUE(finished) << "the receive did not finish under the flood";
  EXPECT_GT(flood.sent, 128u) << "fewer short dumps than programs: hardly a flood";
  EXPECT_TRUE(modals.seen.empty()) << modals.seen.front();
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(questions, 0);
  for (int p = 0; p < 128; ++p) ASSERT_EQ(slot(1, p), emulator.banks[1][static_cast<size_t>(p)]) << "program " << p;
  EXPECT_EQ(slot(0, 0), bankABefore);
  EXPECT_EQ(D::EVL_EDIT->GetData(), editBefore);

  // The last one heard is what the status line names.
  const size_t last = (flood.sent - 1) % shortDumps.size();
  const QString expected = QString::fromStdString("PROGRAM EDIT BUFFER DUMP len:( " +
                                                  std::to_string(shortDumps[last].size()) + ") " +
                                                  ZIZ_MIDI_Module::Display_Excl(shortDumps[last]));
  EXPECT_TRUE(eventually([&] { return editor->StatLab->xCaption == expected; }, 2000))
      << editor->StatLab->xCaption.toStdString();
}

// A lost answer while another device sends system-exclusive messages of its
// own every 100 ms (a foreign maker's, a dump for the other model, a dump for
// a slot not asked for): the no-answer time counts from the request, so the
// retry question still comes, and nothing but the answers asked for moves
// the receive on or lands in the table.
TEST_F(BankTransfersOverJack, ALostAnswerIsAskedAboutWhileAnotherDeviceKeepsSendingSysex) {
  OtherJackDevice other;
  std::string error;
  ASSERT_TRUE(other.start(&error)) << error;
  DoruzEmulator keyboard{ModuleNew::KeyboardModel};
  keyboard.banks[1][64] = DoruzEmulator::patternProgram(2, 9);
  DoruzEmulator elsewhere{ModuleNew::DesktopModel};
  elsewhere.banks[0][3] = DoruzEmulator::patternProgram(2, 10);
  const Bytes bankABefore = slot(0, 3);
  const Bytes editBefore = D::EVL_EDIT->GetData();

  emulator.dropRequest(20);
  BankTransfers::showReceive(BankTransferKind::BankB);
  // Quiet once the last program is asked for: what is still on its way then
  // arrives during the receive, and nothing is left to arrive after it (a
  // dump heard outside a receive is taken, as it should be).
  Traffic traffic(other,
                  {{0xF0, 0x7D, 0x10, 0x20, 0x30, 0xF7}, keyboard.programDump(1, 64), elsewhere.programDump(0, 3)}, 100,
                  1, [&] { return emulator.receivedSysex().size() >= 128; });
  const bool finished = receiveUntilDone(M_REC::current(), 60000);
  traffic.timer.stop();
  ASSERT_TRUE(finished) << "the receive stalled without asking";
  EXPECT_EQ(questions, 1) << "one lost answer, one question";
  for (int p = 0; p < 128; ++p) ASSERT_EQ(slot(1, p), emulator.banks[1][static_cast<size_t>(p)]) << "program " << p;
  EXPECT_EQ(slot(0, 3), bankABefore);
  EXPECT_EQ(D::EVL_EDIT->GetData(), editBefore);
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
  ProgramSend::Send_Write_Program(*program, 1, 77);
  EXPECT_EQ(slot(1, 77), data);
  ASSERT_TRUE(eventually([&] { return emulator.banks[1][77] == data; }, 5000)) << "the instrument never stored it";
  EXPECT_EQ(emulator.receivedSysex().size(), 1u);
}

}  // namespace
