#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>

#include "../midi/midi_fixture.h"
#include "banks/bank_transfers.h"
#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "banks/program_grids.h"
#include "base/mesq.h"
#include "base/problem_report.h"
#include "core/engine/edits_after_request.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_format.h"
#include "core/sysex/ziz_midi_module.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_loopback.h"
#include "support/request_watch.h"

namespace {

namespace D = Declaration_Module;

// The transfer windows against the emulated instrument on a loopback: the
// instrument answers at once, and the test moves the clock of the output
// queue and of the transfers together, one millisecond at a time.
class TransferWindowsTest : public MidiFixture {
 protected:
  void SetUp() override {
    MidiFixture::SetUp();
    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(ModuleNew::DesktopModel);
    for (int b = 0; b < 3; ++b)
      for (int s = 0; s < 128; ++s) {
        auto p = newProgram();
        p->SetData(Bytes(256, static_cast<uint8_t>(b * 50 + s % 50)));
        D::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)] = p;
      }
    D::EVL_EDIT = newProgram();
    D::EVL_EDIT->SetData(Bytes(256, 0xEE));
    Doruz_program::displayHandler() = [this](const Doruz_program&) { ++displays; };
    connectEmulator(emulator, backend);
    BankTransfers::install();
    BankTransfers::setClock([this] { return clock; });
  }
  void TearDown() override {
    delete rec;
    delete trn;
    if (M_REC* w = M_REC::current()) w->close();
    if (M_TRN* w = M_TRN::current()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Doruz_program::displayHandler() = nullptr;
    MidiFixture::TearDown();
  }

  // The windows as the callers open them, kept after they close so the test
  // can read what they showed last.
  M_REC* openReceive(int kind) {
    delete rec;
    BankTransfers::showReceive(kind);
    rec = M_REC::current();
    rec->setAttribute(Qt::WA_DeleteOnClose, false);
    return rec;
  }
  M_TRN* openTransmit(int kind) {
    delete trn;
    BankTransfers::transmitBanks(kind);
    trn = M_TRN::current();
    trn->setAttribute(Qt::WA_DeleteOnClose, false);
    return trn;
  }

  // Time passes as the windows' timers would see it.
  void run(int ms) {
    for (int i = 0; i < ms; ++i) {
      advance(1);
      if (M_REC* w = M_REC::current()) w->receive().advance();
      if (M_TRN* w = M_TRN::current()) w->transmit().advance();
      QCoreApplication::processEvents();
    }
  }
  bool runUntil(const std::function<bool()>& done, int limitMs) {
    for (int t = 0; t < limitMs && !done(); ++t) run(1);
    return done();
  }
  int programRequests() const {
    int n = 0;
    for (const auto& m : emulator.receivedSysex()) n += m.size() == 7 && m[3] == 0x05;
    return n;
  }
  int programDumpsReceived() const {
    int n = 0;
    for (const auto& m : emulator.receivedSysex()) n += m.size() == 300;
    return n;
  }
  const Bytes& slot(int bank, int program) const {
    return *D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(program)]->Data();
  }

  void answerAfterAStop(int arrivesAfterRunningMs, bool dropped);
  // Start in a window of the kind, until it closes with the whole bank in;
  // `watch` answered any question meanwhile.
  void receiveWholeBank(int kind, const RequestWatch& watch);

  DoruzEmulator emulator{ModuleNew::DesktopModel};
  int displays = 0;
  QPointer<M_REC> rec;
  QPointer<M_TRN> trn;
};

TEST_F(TransferWindowsTest, ReceivingBankBFillsItsSlotsOneRequestEachAndClosesTheWindow) {
  std::vector<std::pair<int, int>> rows;
  midiHooks().BankList = [&](int b, int p) { rows.emplace_back(b, p); };
  M_REC* w = openReceive(BankTransferKind::BankB);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Receive");
  EXPECT_EQ(w->SType->text(), "Receive Program Banks");
  EXPECT_EQ(w->SSPanel1->text(), "10 mS");
  EXPECT_TRUE(emulator.receivedSysex().empty()) << "nothing is asked before Start";

  w->StartCom->click();
  EXPECT_TRUE(Program_Module::Receive_ON);
  ASSERT_TRUE(runUntil([&] { return !w->isVisible(); }, 128 * 100));
  EXPECT_EQ(w->Stat->text(), "Bank B Received");
  EXPECT_EQ(w->PBar->value(), 128);
  EXPECT_EQ(programRequests(), 128);
  for (int p = 0; p < 128; ++p) ASSERT_EQ(slot(1, p), emulator.banks[1][static_cast<size_t>(p)]) << p;
  EXPECT_EQ(slot(0, 0), Bytes(256, 0)) << "bank A stays";
  EXPECT_EQ(D::EVL_EDIT->GetData(), Bytes(256, 0xEE)) << "a bank receive leaves the edit buffer";
  EXPECT_EQ(EditsAfterRequest::waiting(), 0u) << "no answer of the receive is laid under the editor's edits";
  EXPECT_EQ(displays, 0);
  EXPECT_EQ(rows.size(), 128u);
  EXPECT_FALSE(Program_Module::Receive_ON);
  EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
}

TEST_F(TransferWindowsTest, AnUnansweredRequestAsksAgainAndOkCompletesTheBank) {
  emulator.dropRequest(40);
  int questions = 0;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    if (MesQ* box = MesQ::current(); box && box->isVisible()) {
      ++questions;
      EXPECT_EQ(box->Label->text(), "Data not received or received incomplete - request again?");
      box->cmdOK[1]->click();
    }
  });
  answerer.start(5);
  M_REC* w = openReceive(BankTransferKind::BankA);
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return !w->isVisible(); }, 128 * 100 + 3000));
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(programRequests(), 129) << "one request sent twice";
  for (int p = 0; p < 128; ++p) ASSERT_EQ(slot(0, p), emulator.banks[0][static_cast<size_t>(p)]) << p;
}

// Under load the answer comes after the no-answer time, while the question
// is open: the question goes by itself and the receive goes on, each
// program asked for once.
TEST_F(TransferWindowsTest, AnAnswerThatComesWhileTheQuestionIsOpenClosesItAndTheReceiveGoesOn) {
  emulator.dropRequest(40);  // the request for program 39 is answered late
  int questions = 0;
  int leftOpen = 0;
  std::optional<int64_t> askedAt;
  QString statusAfter;
  int barAfter = -1;
  QTimer lateAnswer;
  QObject::connect(&lateAnswer, &QTimer::timeout, [&] {
    MesQ* box = MesQ::current();
    if (!box || !box->isVisible()) return;
    if (askedAt) {
      ++leftOpen;  // still open after the answer came: give it the old answer so the test ends
      box->cmdOK[1]->click();
      return;
    }
    ++questions;
    askedAt = clock;
    emulator.sendProgramDump(0, 39);
    statusAfter = rec->Stat->text();
    barAfter = rec->PBar->value();
  });
  lateAnswer.start(5);
  M_REC* w = openReceive(BankTransferKind::BankA);
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return askedAt.has_value(); }, 128 * 100 + 3000));
  QCoreApplication::processEvents();
  EXPECT_EQ(leftOpen, 0) << "the question stayed open after the answer came";
  EXPECT_EQ(statusAfter, "Receiving Programs A : 40");
  EXPECT_EQ(barAfter, 40);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(programRequests(), 40);
  run(11);
  EXPECT_EQ(programRequests(), 41) << "the next slot after the pacing delay";
  ASSERT_TRUE(runUntil([&] { return !w->isVisible(); }, 128 * 100));
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(leftOpen, 0);
  EXPECT_EQ(w->Stat->text(), "Bank A Received");
  EXPECT_EQ(programRequests(), 128) << "no program asked for twice";
  for (int p = 0; p < 128; ++p) ASSERT_EQ(slot(0, p), emulator.banks[0][static_cast<size_t>(p)]) << p;
  EXPECT_EQ(D::EVL_EDIT->GetData(), Bytes(256, 0xEE));
}

// With no answer, the question's buttons do what they always did: OK asks
// again at once; Cancel and NO leave the receive standing, window open,
// until a late dump moves it on.
TEST_F(TransferWindowsTest, WithNoAnswerTheQuestionsButtonsAskAgainOrLeaveTheReceiveStanding) {
  const struct {
    int answer;
    int requestsAfter;  // right after the answer
    bool lateDumpNeeded;
    int requestsInAll;
  } cases[] = {{1, 41, false, 129}, {0, 40, true, 128}, {2, 40, true, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    emulator.clearReceived();
    emulator.dropRequest(40);
    bool answered = false;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      if (MesQ* box = MesQ::current(); box && box->isVisible() && !answered) {
        answered = true;
        box->cmdOK[static_cast<size_t>(c.answer)]->click();
      }
    });
    answerer.start(5);
    M_REC* w = openReceive(BankTransferKind::BankA);
    w->StartCom->click();
    ASSERT_TRUE(runUntil([&] { return answered; }, 128 * 100 + 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(programRequests(), c.requestsAfter);
    run(5000);
    EXPECT_TRUE(w->isVisible() || !c.lateDumpNeeded) << "standing, not closed";
    if (c.lateDumpNeeded) {
      EXPECT_EQ(programRequests(), 40) << "nothing is asked on its own";
      EXPECT_TRUE(Program_Module::Receive_ON);
      EXPECT_EQ(w->Stat->text(), "Receiving Programs A : 39");
      emulator.sendProgramDump(0, 39);
    }
    ASSERT_TRUE(runUntil([&] { return !w->isVisible(); }, 128 * 100));
    EXPECT_EQ(w->Stat->text(), "Bank A Received");
    EXPECT_EQ(programRequests(), c.requestsInAll);
    for (int p = 0; p < 128; ++p) ASSERT_EQ(slot(0, p), emulator.banks[0][static_cast<size_t>(p)]) << p;
  }
}

TEST_F(TransferWindowsTest, TheRetryQuestionLeavesTheStatusReadable) {
  emulator.dropRequest(120);  // the request for program 119 goes unanswered
  QRect box;
  QRect window;
  QRect screen;
  QString status;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    if (MesQ* question = MesQ::current(); question && question->isVisible() && box.isNull()) {
      box = question->frameGeometry();
      window = rec->frameGeometry();
      screen = question->screen()->availableGeometry();
      status = rec->Stat->text();
      question->cmdOK[0]->click();
    }
  });
  answerer.start(5);
  M_REC* w = openReceive(BankTransferKind::BankA);
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return !box.isNull(); }, 128 * 100 + 3000));
  EXPECT_EQ(status, "Receiving Programs A : 119");
  EXPECT_FALSE(box.intersects(window)) << "the question covers the receive window";
  EXPECT_TRUE(screen.contains(box));
}

// One lost answer while another device on the same input sends system
// exclusive every 500 ms: a foreign maker's message, a dump of the other
// model for the slot asked for, a dump of a slot not asked for.
TEST_F(TransferWindowsTest, AnotherDevicesSysexNeitherPutsOffTheRetryQuestionNorMovesTheReceive) {
  constexpr int Dropped = 40;  // the request for program 39
  emulator.dropRequest(Dropped);
  DoruzEmulator keyboard{ModuleNew::KeyboardModel};
  keyboard.banks[0][39] = DoruzEmulator::patternProgram(2, 1);
  DoruzEmulator elsewhere{ModuleNew::DesktopModel};
  elsewhere.banks[2][100] = DoruzEmulator::patternProgram(2, 2);
  const std::vector<Bytes> traffic = {{0xF0, 0x7D, 0x10, 0x20, 0xF7}, keyboard.programDump(0, 39),
                                      elsewhere.programDump(2, 100)};
  const Bytes bankCBefore = slot(2, 100);
  std::optional<int64_t> droppedAt, askedAt;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    if (MesQ* box = MesQ::current(); box && box->isVisible()) {
      EXPECT_FALSE(askedAt) << "asked twice";
      askedAt = clock;
      box->cmdOK[1]->click();
    }
  });
  answerer.start(5);
  M_REC* w = openReceive(BankTransferKind::BankA);
  w->StartCom->click();
  size_t sent = 0;
  for (int t = 0; t < 128 * 100 + 5000 && w->isVisible(); ++t) {
    run(1);
    if (!droppedAt && programRequests() == Dropped) droppedAt = clock;
    if (droppedAt && clock % 500 == 0) fromInstrument(traffic[sent++ % traffic.size()]);
  }
  ASSERT_FALSE(w->isVisible()) << "the receive did not finish";
  ASSERT_TRUE(droppedAt && askedAt) << "no retry question";
  EXPECT_GE(sent, 3u) << "the other device was heard";
  EXPECT_LE(*askedAt - *droppedAt, 1200) << "the question waited past the no-answer time";
  EXPECT_EQ(w->Stat->text(), "Bank A Received");
  EXPECT_EQ(programRequests(), 129) << "only the lost request was sent twice";
  for (int p = 0; p < 128; ++p) ASSERT_EQ(slot(0, p), emulator.banks[0][static_cast<size_t>(p)]) << p;
  EXPECT_EQ(slot(2, 100), bankCBefore);
  EXPECT_EQ(D::EVL_EDIT->GetData(), Bytes(256, 0xEE));
}

TEST_F(TransferWindowsTest, ClosingMidReceiveAsksNothingMoreKeepsWhatCameAndIgnoresTheLateAnswer) {
  emulator.dropRequest(3);  // the request for program 2 goes unanswered
  M_REC* w = openReceive(BankTransferKind::BankC);
  w->StartCom->click();
  run(300);
  ASSERT_EQ(programRequests(), 3);
  w->PushButton1->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(Program_Module::Receive_ON);
  EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
  run(500);
  const Bytes before = slot(2, 2);
  emulator.sendProgramDump(2, 2);  // the late answer
  EXPECT_EQ(slot(2, 2), before);
  EXPECT_EQ(D::EVL_EDIT->GetData(), Bytes(256, 0xEE));
  run(3000);
  EXPECT_EQ(programRequests(), 3) << "nothing is asked after Close";
  EXPECT_EQ(slot(2, 1), emulator.banks[2][1]) << "what came stays";
  emulator.sendProgramDump(0, 9);  // a dump of its own, as when a program is picked
  EXPECT_EQ(slot(0, 9), emulator.banks[0][9]);
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.banks[0][9]);
  EXPECT_EQ(Program_Module::Cur_SBn, 0);
  EXPECT_EQ(Program_Module::Cur_SPr, 9);
}

TEST_F(TransferWindowsTest, ALateAnswerAfterALongSilenceIsAnOrdinaryDump) {
  emulator.dropRequest(2);
  M_REC* w = openReceive(BankTransferKind::BankA);
  w->StartCom->click();
  run(100);
  w->close();
  run(1300);
  emulator.sendProgramDump(0, 1);
  EXPECT_EQ(slot(0, 1), emulator.banks[0][1]);
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.banks[0][1]);
}

constexpr const char* ServerStopped = "The JACK server has stopped processing, so MIDI messages are held back.";

// A stall ends the receive while its request still waits in the port, as a
// stalled server holds it: the request is withdrawn and never reaches the
// instrument, so no answer to it is waited for. Start again takes each
// answer of its own chain and asks nothing; a dump of that program the
// instrument sends much later is an ordinary dump.
TEST_F(TransferWindowsTest, ARequestWithdrawnAtAStopIsNotWaitedForAfterwards) {
  RequestWatch watch(emulator);  // answers any question with OK
  M_REC* w = openReceive(BankTransferKind::BankA);
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return w->PBar->value() >= 5; }, 5000));
  backend.setHolding(true);
  backend.setStandingStill(true);
  ASSERT_TRUE(runUntil([&] { return !backend.held().empty(); }, 2000));
  const int held = backend.held().front().bytes[5];
  const int asked = programRequests();
  BankTransfers::outputStopped(ServerStopped);
  EXPECT_TRUE(backend.held().empty()) << "the request was withdrawn";
  run(3000);
  backend.setHolding(false);
  backend.setStandingStill(false);
  EXPECT_EQ(programRequests(), asked);

  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return !w->isVisible(); }, 128 * 200));
  EXPECT_EQ(w->Stat->text(), "Bank A Received");
  EXPECT_EQ(watch.questions, 0);
  EXPECT_EQ(programRequests(), asked + 128) << "each program asked for once";

  clock += 3600 * 1000;  // an hour later
  emulator.sendProgramDump(0, held);
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.banks[0][static_cast<size_t>(held)]);
  EXPECT_EQ(Program_Module::Cur_SPr, held);
}

// A stall ends the receive after its request went out: the answer comes once
// the server runs again and changes nothing then. Once the server has run
// for the no-answer time, the answer can no longer come, and a dump of that
// program is an ordinary one, also when no dump came meanwhile.
void TransferWindowsTest::answerAfterAStop(int arrivesAfterRunningMs, bool dropped) {
  std::vector<Bytes> held;
  M_REC* w = openReceive(BankTransferKind::BankB);
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return w->PBar->value() >= 3; }, 5000));
  emulator.setSender([&](const Bytes& m) { held.push_back(m); });  // the answer stays on its way
  ASSERT_TRUE(runUntil([&] { return !held.empty(); }, 2000));
  backend.setStandingStill(true);
  BankTransfers::outputStopped(ServerStopped);
  run(5000);
  backend.setStandingStill(false);
  run(arrivesAfterRunningMs);
  const Bytes before = D::EVL_EDIT->GetData();
  const Bytes& answer = held.front();
  ASSERT_EQ(answer.size(), 300u);
  fromInstrument(answer);
  EXPECT_EQ(D::EVL_EDIT->GetData(), dropped ? before : emulator.banks[1][answer[5]]);
}

TEST_F(TransferWindowsTest, AnAnswerThatComesJustAfterAStallEndedTheReceiveChangesNothing) {
  answerAfterAStop(300, true);
}

TEST_F(TransferWindowsTest, AnAnswerThatComesLongAfterAStallEndedTheReceiveIsAnOrdinaryDump) {
  answerAfterAStop(1500, false);
}

void TransferWindowsTest::receiveWholeBank(int kind, const RequestWatch& watch) {
  M_REC* w = M_REC::current() ? M_REC::current() : openReceive(kind);
  const int asked = programRequests();
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return !w->isVisible(); }, 128 * 200))
      << programRequests() - asked << " requests; " << w->Stat->text().toStdString();
  EXPECT_EQ(w->Stat->text(), QString("Bank %1 Received").arg(QChar('A' + kind - 1)));
  EXPECT_EQ(programRequests(), asked + 128) << "each program asked for once";
  EXPECT_EQ(watch.questions, 0);
}

// The server stalls with the receive's request at the instrument (its answer
// held up), or still in the port. 1.2 s into the stall, before the stall is
// told, the receive ends by Close or by Start again. Whenever the answer
// comes once the server runs again, it lands nowhere: its no-answer time
// stands while the server stands still. Start afterwards takes the whole
// bank.
struct EndedDuringAStall {
  const char* what;
  bool startAgain;   // else Close
  bool requestHeld;  // else its answer is
};

void PrintTo(const EndedDuringAStall& c, std::ostream* out) { *out << c.what; }

class ReceiveEndedDuringAStall : public TransferWindowsTest,
                                 public ::testing::WithParamInterface<EndedDuringAStall> {};

TEST_P(ReceiveEndedDuringAStall, LeavesTheLateAnswerNowhere) {
  const EndedDuringAStall& c = GetParam();
  RequestWatch watch(emulator);  // answers any question with OK
  std::vector<Bytes> answers;
  M_REC* w = openReceive(BankTransferKind::BankA);
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return w->PBar->value() >= 5; }, 5000));
  if (c.requestHeld) {
    backend.setHolding(true);
  } else {
    emulator.setSender([&](const Bytes& m) { answers.push_back(m); });
  }
  ASSERT_TRUE(runUntil([&] { return c.requestHeld ? !backend.held().empty() : !answers.empty(); }, 2000));
  backend.setHolding(true);  // nothing leaves a stalled server
  backend.setStandingStill(true);
  const auto asked = w->receive().outstanding();
  ASSERT_TRUE(asked);
  const size_t program = static_cast<size_t>(asked->second);
  D::EVL_PROG[0][program]->SetData(Bytes(256, 0x5A));

  run(1200);
  if (c.startAgain) w->StartCom->click();
  else w->PushButton1->click();
  run(800);
  BankTransfers::outputStopped(ServerStopped);  // the stall told, 2 s in
  run(8000);
  backend.setStandingStill(false);
  backend.setHolding(false);
  connectEmulator(emulator, backend);
  backend.releaseHeld(backend.held().size());  // the request goes, and the instrument answers at once
  run(100);
  for (const Bytes& m : answers) fromInstrument(m);
  run(100);
  EXPECT_EQ(D::EVL_EDIT->GetData(), Bytes(256, 0xEE)) << "the late answer replaced the edit buffer";
  EXPECT_EQ(slot(0, static_cast<int>(program)), Bytes(256, 0x5A)) << "the late answer went into its slot";

  if (!c.startAgain) openReceive(BankTransferKind::BankA);
  receiveWholeBank(BankTransferKind::BankA, watch);
  EXPECT_EQ(slot(0, static_cast<int>(program)), emulator.banks[0][program]);
}

INSTANTIATE_TEST_SUITE_P(Ends, ReceiveEndedDuringAStall,
                         ::testing::Values(EndedDuringAStall{"Close", false, false},
                                           EndedDuringAStall{"StartAgain", true, false},
                                           EndedDuringAStall{"CloseWithTheRequestHeld", false, true},
                                           EndedDuringAStall{"StartAgainWithTheRequestHeld", true, true}),
                         [](const ::testing::TestParamInfo<EndedDuringAStall>& info) {
                           return std::string(info.param.what);
                         });

// A stop by the MIDI system leaves the first request's answer late; it comes
// once the server runs again and is dropped. Start soon after asks for the
// same program first: that answer is the new receive's own.
TEST_F(TransferWindowsTest, ALateAnswerIsDroppedOnceAndTheNextReceiveTakesItsOwnForTheSameSlot) {
  RequestWatch watch(emulator);  // answers any question with OK
  std::vector<Bytes> answers;
  emulator.setSender([&](const Bytes& m) { answers.push_back(m); });
  M_REC* w = openReceive(BankTransferKind::BankA);
  w->StartCom->click();
  ASSERT_EQ(answers.size(), 1u);
  backend.setStandingStill(true);
  BankTransfers::outputStopped(ServerStopped);
  backend.setStandingStill(false);
  connectEmulator(emulator, backend);
  D::EVL_PROG[0][0]->SetData(Bytes(256, 0x5A));
  fromInstrument(answers.front());
  EXPECT_EQ(D::EVL_EDIT->GetData(), Bytes(256, 0xEE));
  EXPECT_EQ(slot(0, 0), Bytes(256, 0x5A));
  run(500);
  receiveWholeBank(BankTransferKind::BankA, watch);
  EXPECT_EQ(programRequests(), 129);
}

// The instrument takes a while to answer, so an answer can still be on its
// way back when Start is pressed again.
TEST_F(TransferWindowsTest, StartDuringAReceiveStartsOverWithOneChain) {
  constexpr int AnswerMs = 30;
  std::vector<std::pair<int64_t, Bytes>> onTheWay;
  emulator.setSender([&](const Bytes& m) { onTheWay.emplace_back(clock + AnswerMs, m); });
  const auto step = [&] {
    run(1);
    while (!onTheWay.empty() && onTheWay.front().first <= clock) {
      const Bytes m = onTheWay.front().second;
      onTheWay.erase(onTheWay.begin());
      fromInstrument(m);
    }
  };
  M_REC* w = openReceive(BankTransferKind::BankB);
  w->StartCom->click();
  for (int t = 0; t < 10000 && (w->PBar->value() < 20 || onTheWay.empty()); ++t) step();
  ASSERT_FALSE(onTheWay.empty()) << "no answer on its way";
  const size_t askedBefore = emulator.receivedSysex().size();

  w->StartCom->click();
  std::vector<int> bar{w->PBar->value()};
  for (int t = 0; t < 128 * 200 && w->isVisible(); ++t) {
    step();
    if (w->PBar->value() != bar.back()) bar.push_back(w->PBar->value());
  }
  ASSERT_FALSE(w->isVisible());
  EXPECT_EQ(w->Stat->text(), "Bank B Received");
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the bar follows one chain";
  EXPECT_EQ(bar.front(), 0);
  std::vector<std::pair<int, int>> asked, expected;
  const auto sysex = emulator.receivedSysex();
  for (size_t i = askedBefore; i < sysex.size(); ++i)
    if (sysex[i].size() == 7 && sysex[i][3] == 0x05) asked.emplace_back(sysex[i][4], sysex[i][5]);
  for (int p = 0; p < 128; ++p) expected.emplace_back(1, p);
  EXPECT_EQ(asked, expected) << "each program asked for once, in order";
  for (int p = 0; p < 128; ++p) ASSERT_EQ(slot(1, p), emulator.banks[1][static_cast<size_t>(p)]) << p;
}

TEST_F(TransferWindowsTest, TransmittingBankCPutsTheTablesProgramsIntoTheInstrumentsBankC) {
  M_TRN* w = openTransmit(BankTransferKind::BankC);
  ASSERT_EQ(ZIZ_Format::Q_BANK_Q.size(), 128u);

  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Transmit");
  EXPECT_EQ(w->SType->text(), "Transmit Program Banks");
  run(500);
  EXPECT_TRUE(emulator.receivedSysex().empty()) << "nothing is sent before Start";

  w->StartCom->click();
  EXPECT_FALSE(w->StartCom->isEnabled());
  run(300);
  // the instrument sends nothing during a transmit; a dump heard now is our
  // own coming back through a MIDI loop
  emulator.sendProgramDump(2, 5);
  EXPECT_EQ(slot(2, 5), Bytes(256, 100 + 5));
  EXPECT_EQ(D::EVL_EDIT->GetData(), Bytes(256, 0xEE));
  EXPECT_EQ(M_REC::current(), nullptr);

  ASSERT_TRUE(runUntil([&] { return w->StartCom->isEnabled(); }, 128 * 100));
  EXPECT_EQ(w->Stat->text(), "Program Bank C Sent!");
  EXPECT_EQ(w->PBar->value(), 0);
  EXPECT_EQ(programDumpsReceived(), 128);
  for (int p = 0; p < 128; ++p) ASSERT_EQ(emulator.banks[2][static_cast<size_t>(p)], slot(2, p)) << p;
  EXPECT_NE(emulator.banks[1][0], slot(1, 0)) << "only bank C was sent";
  EXPECT_TRUE(Program_Module::Receive_ON) << "until the window closes";
  w->close();
  EXPECT_FALSE(Program_Module::Receive_ON);
  EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
}

// The instrument keeps a name as 16 single bytes: one above 127 is a letter
// of its own, and the status line names the program as the bank lists do.
TEST_F(TransferWindowsTest, TheTransmitStatusNamesEachProgramAsTheBankListsShowIt) {
  D::EVL_PROG[0][2]->SetName(std::string("\xC6olian \xE9t\xE9\x01\xFF"));
  const QString listed = ProgramGrids::bankRows(0)[2].name;
  ASSERT_EQ(listed.toStdString(), "\u00C6olian \u00E9t\u00E9 \u00FF    ");
  M_TRN* w = openTransmit(BankTransferKind::BankA);
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return w->Stat->text().startsWith("Transmiting Program: A003"); }, 5000));
  EXPECT_EQ(w->Stat->text().toStdString(), ("Transmiting Program: A003 " + listed).toStdString());
}

TEST_F(TransferWindowsTest, ClosingMidTransmitSendsNothingMoreAndKeepsTheQueue) {
  M_TRN* w = openTransmit(BankTransferKind::AllBanks);
  ASSERT_EQ(ZIZ_Format::Q_BANK_Q.size(), 384u);

  w->StartCom->click();
  run(400);
  const QString shown = w->Stat->text();
  EXPECT_TRUE(shown.startsWith("Transmiting Program: A0")) << shown.toStdString();
  w->close();
  const int sent = programDumpsReceived();
  run(3000);
  EXPECT_LE(programDumpsReceived(), sent + 1) << "at most the dump already on its way";
  EXPECT_GT(programDumpsReceived(), 3);
  EXPECT_LT(programDumpsReceived(), 20);
  EXPECT_EQ(ZIZ_Format::Q_BANK_Q.size(), 384u);
  EXPECT_FALSE(Program_Module::Receive_ON);
}

// The output holds two dumps; one leaves, and the window closes before the
// report of it arrives. The instrument has that program: it counts, is named,
// and goes back to the bank table; the one behind it is withdrawn.
TEST_F(TransferWindowsTest, ADumpThatLeftJustBeforeCloseCountsAndGoesBackToTheBankTable) {
  M_TRN* w = openTransmit(BankTransferKind::BankA);
  backend.setHolding(true);
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return backend.held().size() == 2; }, 2000));
  D::EVL_PROG[0][0]->SetData(Bytes(256, 0x5A));  // changed since the queue was filled
  backend.releaseHeld(1);
  w->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(w->transmit().sent(), 1u);
  EXPECT_EQ(programDumpsReceived(), 1);
  EXPECT_EQ(slot(0, 0), emulator.banks[0][0]) << "the bank table holds what the instrument got";
  EXPECT_TRUE(w->Stat->text().startsWith("Transmiting Program: A001")) << w->Stat->text().toStdString();
  EXPECT_TRUE(backend.held().empty()) << "the dump behind it was withdrawn";
  backend.setHolding(false);
  run(1000);
  EXPECT_EQ(programDumpsReceived(), 1);
}

// A transmit that cannot reach the instrument says so and never says "Sent!":
// with no output open nothing starts; a dump the output refuses stops the
// transmit there.
TEST_F(TransferWindowsTest, ATransmitThatCannotReachTheInstrumentSaysSoAndNeverClaimsSuccess) {
  std::vector<std::string> told;
  ProblemReport::handler() = [&](const std::string& text) { told.push_back(text); };

  backend.close(MidiRole::Out);
  M_TRN* w = openTransmit(BankTransferKind::BankA);
  w->StartCom->click();
  run(2000);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("No MIDI output is open"), std::string::npos) << told[0];
  EXPECT_TRUE(w->StartCom->isEnabled());
  EXPECT_EQ(w->Stat->text(), "Stopped: No MIDI output is open");
  EXPECT_EQ(w->PBar->value(), 0);

  backend.openAll();
  told.clear();
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return programDumpsReceived() == 5; }, 5000));
  backend.setSendsFail(true);
  ASSERT_TRUE(runUntil([&] { return w->StartCom->isEnabled(); }, 5000));
  EXPECT_EQ(w->Stat->text(), "Transmit stopped after 5 of 128 programs");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("did not reach the instrument (The loopback refused the message.)"), std::string::npos)
      << told[0];
  backend.setSendsFail(false);
  run(3000);
  EXPECT_EQ(programDumpsReceived(), 5) << "nothing after the refused dump goes out on its own";
  EXPECT_EQ(w->Stat->text(), "Transmit stopped after 5 of 128 programs");

  // the output changes while a dump waits in the queue: the queue drops it
  told.clear();
  w->StartCom->click();
  ASSERT_TRUE(runUntil([&] { return programDumpsReceived() == 8 && !MIDI_Module::outputQueue().idle(); }, 5000));
  MIDI_Module::outputQueue().clear();
  ASSERT_TRUE(runUntil([&] { return w->StartCom->isEnabled(); }, 5000)) << "the transmit must not wait for ever";
  EXPECT_EQ(w->Stat->text(), "Transmit stopped after 3 of 128 programs");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("the MIDI output changed before it left"), std::string::npos) << told[0];

  ProblemReport::handler() = nullptr;
}

// A Start refused while the output cannot reach the instrument moves
// nothing: its status gives the reason, and the bar is empty whatever the
// transfer before it left there.
TEST_F(TransferWindowsTest, ARefusedStartEmptiesTheBarTheTransferBeforeLeft) {
  std::vector<std::string> told;
  ProblemReport::handler() = [&](const std::string& text) { told.push_back(text); };
  const std::string stall = "The JACK server has stalled, so nothing reaches the instrument.";
  struct Refusal {
    const char* name;
    std::function<void()> apply, undo;
    QString status;
  };
  const Refusal refusals[] = {
      {"output trouble", [&] { backend.setOutputTrouble(stall); }, [&] { backend.setOutputTrouble({}); },
       "Stopped: The JACK server has stalled"},
      {"no output open", [&] { backend.close(MidiRole::Out); }, [&] { backend.openAll(); },
       "Stopped: No MIDI output is open"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    told.clear();

    // A transmit the stall stopped part way: its bar stands part full.
    M_TRN* t = openTransmit(BankTransferKind::BankA);
    const int earlier = programDumpsReceived();
    t->StartCom->click();
    ASSERT_TRUE(runUntil([&] { return programDumpsReceived() >= earlier + 5; }, 5000));
    BankTransfers::outputStopped(stall);
    ASSERT_TRUE(t->StartCom->isEnabled());
    ASSERT_GT(t->PBar->value(), 0);
    r.apply();
    const int dumps = programDumpsReceived();
    t->StartCom->click();
    run(500);
    EXPECT_EQ(t->Stat->text(), r.status);
    EXPECT_EQ(t->PBar->value(), 0);
    EXPECT_EQ(programDumpsReceived(), dumps);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Nothing was sent."), std::string::npos) << told[0];
    r.undo();
    t->close();

    // A receive the stall ended part way.
    told.clear();
    M_REC* w = openReceive(BankTransferKind::BankA);
    w->StartCom->click();
    ASSERT_TRUE(runUntil([&] { return w->receive().received() >= 3; }, 5000));
    BankTransfers::outputStopped(stall);
    ASSERT_GT(w->PBar->value(), 0);
    r.apply();
    const int requests = programRequests();
    w->StartCom->click();
    run(2000);
    EXPECT_EQ(w->Stat->text(), r.status);
    EXPECT_EQ(w->PBar->value(), 0);
    EXPECT_EQ(programRequests(), requests);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Nothing was requested."), std::string::npos) << told[0];
    r.undo();
    w->close();
  }
  ProblemReport::handler() = nullptr;
}

// An output that sends at once (ALSA's) keeps no spacing of its own: the
// program keeps the transmit's pacing between the dumps, and the 50 ms rest
// after each when the pacing is shorter.
TEST_F(TransferWindowsTest, OnAnOutputThatSendsAtOnceTheDumpsLeaveThePacingOrTheRestApart) {
  struct Case {
    int slider;
    int64_t gapMs;
  };
  for (const Case c : {Case{1, 50}, Case{7, 71}, Case{20, 201}}) {
    SCOPED_TRACE(c.slider);
    M_TRN* w = openTransmit(BankTransferKind::BankA);
    w->HSms->setValue(c.slider);
    backend.clearSent();
    w->StartCom->click();
    ASSERT_TRUE(runUntil([&] { return programDumpsReceived() >= 8; }, 5000));
    std::vector<int64_t> at;
    for (const LoopbackBackend::Sent& sent : backend.sent())
      if (sent.role == MidiRole::Out && sent.bytes.size() == 300) at.push_back(sent.timeMs);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], c.gapMs) << "between dumps " << i - 1 << " and " << i;
    w->close();
    emulator.clearReceived();
  }
}

TEST_F(TransferWindowsTest, ThePacingSlidersShowTenTimesTheirValueAndKeepItWhileTheProgramRuns) {
  openReceive(BankTransferKind::BankA);
  EXPECT_EQ(rec->HScroll1->value(), 1);
  EXPECT_EQ(rec->receive().pacing(), 11);
  rec->HScroll1->setValue(100);
  EXPECT_EQ(rec->SSPanel1->text(), "1000 mS");
  EXPECT_EQ(rec->receive().pacing(), 1001);
  rec->close();
  EXPECT_EQ(openReceive(BankTransferKind::AllBanks)->HScroll1->value(), 100) << "kept for the next opening";

  openTransmit(BankTransferKind::BankA);
  EXPECT_EQ(trn->SSms->text(), "10 mS");
  EXPECT_EQ(trn->transmit().pacing(), 11);
  trn->HSms->setValue(0);
  EXPECT_EQ(trn->SSms->text(), "0 mS");
  EXPECT_EQ(trn->transmit().pacing(), 1);
  trn->close();

  // a kind that names no bank: heading and label stay as built
  MIDI_Module::Receive_TYPE = 5;
  M_TRN* odd = M_TRN::instance();
  EXPECT_EQ(odd->SType->text(), ":");
  EXPECT_EQ(odd->SSms->text(), ":");
  odd->StartCom->click();
  run(200);
  EXPECT_TRUE(emulator.receivedSysex().empty());
  EXPECT_EQ(odd->Stat->text(), "Check MIDI Communication");
}

}  // namespace
