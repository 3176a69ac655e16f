#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "banks/bank_transfers.h"
#include "banks/m_rec.h"
#include "core/state/declaration_module.h"
#include "midi/jack_backend.h"
#include "program_on_its_server.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_listener.h"
#include "support/jack_sleeper.h"
#include "support/jack_test_support.h"
#include "support/request_watch.h"

namespace {

namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;
using Slot = std::pair<int, int>;

// A program's name, for the messages.
std::string nameOf(const Bytes& program) { return std::string(program.begin() + 184, program.begin() + 200); }

void runFor(int ms) {
  const QDeadlineTimer until(ms);
  while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The edit buffer and bank A hold programs the instrument has none of, and
// the instrument's own edit buffer is the editor's (an activation's request
// may bring it back at any time).
Bytes markEditorAndBankA(DoruzEmulator& emulator) {
  const Bytes marker = DoruzEmulator::patternProgram(3, 77);
  D::EVL_EDIT->SetData(marker);
  emulator.editBuffer = marker;
  for (size_t p = 0; p < 128; ++p) D::EVL_PROG[0][p]->SetData(marker);
  return marker;
}

// Start in the "Receive" window (reopened when it was closed) until the bank
// is in; the requests the instrument heard meanwhile.
size_t receiveBankA(RequestWatch& watch) {
  if (!M_REC::current()) BankTransfers::showReceive(BankTransferKind::BankA);
  QPointer<M_REC> w(M_REC::current());
  const size_t before = watch.requestsAtMs.size();
  w->StartCom->click();
  EXPECT_TRUE(eventually([&] { return !w || !w->isVisible(); }, 300000))
      << watch.requestsAtMs.size() - before << " requests; " << (w ? w->Stat->text().toStdString() : "");
  if (w) {
    EXPECT_EQ(w->Stat->text().toStdString(), "Bank A Received");
  }
  return watch.requestsAtMs.size() - before;
}

// A bank receive at 5-pin speed over a server that waits for its clients and
// stalls for 10 s, with the receive's request at the instrument and the
// answer on the cable. 1.2 s into the stall, before it is told, the musician
// ends the receive: Close, or Start again. Once the server runs again the
// answer lands nowhere: the edit buffer and the slot keep what they held.
// Start afterwards takes the whole bank, each program asked for once.
struct EndedInAStall {
  const char* what;
  int frames;
  bool startAgain;  // else Close
};

void PrintTo(const EndedInAStall& c, std::ostream* out) { *out << c.what; }

class ReceiveEndedInAStall : public ::testing::TestWithParam<EndedInAStall> {};

TEST_P(ReceiveEndedInAStall, LeavesTheAnswerOnItsWayNowhere) {
  const EndedInAStall& c = GetParam();
  ProgramOnItsServer program(c.frames);
  ASSERT_EQ(program.failure, "") << "the program did not start on JACK";
  JackSleeper sleeper;
  std::string error;
  ASSERT_TRUE(sleeper.start(&error)) << error;
  program.emulator.wireBytesPerSecond = 3125;
  const Bytes marker = markEditorAndBankA(program.emulator);
  BankTransfers::showReceive(BankTransferKind::BankA);
  QPointer<M_REC> w(M_REC::current());
  ASSERT_TRUE(w);
  RequestWatch watch(program.emulator);
  w->StartCom->click();
  ASSERT_TRUE(eventually([&] { return watch.requestsAtMs.size() >= 10; }, 30000));
  // The next request reaches the instrument; its answer takes 96 ms on the
  // cable, and the server stalls in its next cycle.
  const size_t heard = watch.requestsAtMs.size();
  ASSERT_TRUE(eventually([&] { return watch.requestsAtMs.size() > heard; }, 5000));
  sleeper.sleepNextCycle(10000);
  ASSERT_TRUE(eventually([&] { return sleeper.asleep(); }, 5000));
  QElapsedTimer stall;
  stall.start();
  runFor(1200);
  const std::optional<Slot> open = w->receive().outstanding();
  ASSERT_TRUE(open) << "no request was out";
  ASSERT_EQ(w->receive().received(), static_cast<int>(heard)) << "the answer came before the stall";
  if (c.startAgain) w->StartCom->click();
  else w->PushButton1->click();
  const qint64 endedAtMs = stall.elapsed();
  ASSERT_TRUE(eventually([&] { return !sleeper.asleep(); }, 15000));
  runFor(2000);

  const size_t slot = static_cast<size_t>(open->second);
  ASSERT_TRUE(program.emulator.banks[0][slot] != marker);
  EXPECT_TRUE(D::EVL_EDIT->GetData() == marker) << "the edit buffer holds " << nameOf(D::EVL_EDIT->GetData());
  EXPECT_TRUE(*D::EVL_PROG[0][slot]->Data() == marker) << "its slot holds " << nameOf(*D::EVL_PROG[0][slot]->Data());
  // Told while a receive waits for the instrument (after Close, nobody does).
  for (const std::string& problem : program.problems) EXPECT_EQ(problem, JackBackend::ServerStalled);

  const size_t asked = receiveBankA(watch);
  EXPECT_EQ(asked, 128u);
  EXPECT_EQ(watch.questions, 0);
  EXPECT_TRUE(*D::EVL_PROG[0][slot]->Data() == program.emulator.banks[0][slot]);
  std::printf("%s: ended %lld ms into the stall with A%03d asked; then %zu requests for the bank\n", c.what,
              static_cast<long long>(endedAtMs), open->second + 1, asked);
}

INSTANTIATE_TEST_SUITE_P(Servers, ReceiveEndedInAStall,
                         ::testing::Values(EndedInAStall{"CloseAt256Frames", 256, false},
                                           EndedInAStall{"StartAgainAt256Frames", 256, true},
                                           EndedInAStall{"StartAgainAt1024Frames", 1024, true}),
                         [](const ::testing::TestParamInfo<EndedInAStall>& info) {
                           return std::string(info.param.what);
                         });

// A server of half-second periods (16 kHz, 8,192 frames) stalls with the
// receive's first request at the instrument: the stall is told and ends the
// receive, the server runs again, and the late answer arrives and is
// dropped. Start at once asks for the same program first; that answer is
// the new receive's own, and the bank comes in whole.
TEST(LateAnswerOnLongPeriods, StartRightAfterTheLateAnswerWasDroppedTakesTheWholeBank) {
  ProgramOnItsServer program(8192, 16000);
  ASSERT_EQ(program.failure, "") << "the program did not start on JACK";
  JackSleeper sleeper;
  std::string error;
  ASSERT_TRUE(sleeper.start(&error)) << error;
  JackListener answers;
  ASSERT_TRUE(answers.start(DoruzEmulatorJackClient::SourceName, &error)) << error;
  // A cable slow enough that the answer is still on it when the stall comes.
  program.emulator.wireBytesPerSecond = 300;
  const Bytes marker = markEditorAndBankA(program.emulator);
  BankTransfers::showReceive(BankTransferKind::BankA);
  QPointer<M_REC> w(M_REC::current());
  ASSERT_TRUE(w);
  RequestWatch watch(program.emulator);
  QElapsedTimer sinceStart;
  sinceStart.start();
  w->StartCom->click();
  ASSERT_TRUE(eventually([&] { return watch.requestsAtMs.size() == 1; }, 10000));
  sleeper.sleepNextCycle(3000);  // past the stall notice (four periods, looked at every 250 ms)
  ASSERT_TRUE(eventually([&] { return w->receive().state() == BankReceive::State::Ended; }, 10000));
  ASSERT_EQ(w->receive().received(), 0) << "the answer came before the stall";
  ASSERT_TRUE(eventually(
      [&] {
        for (const JackListener::Heard& h : answers.take())
          if (h.bytes.size() == 300) return true;
        return false;
      },
      10000))
      << "the late answer never came";
  runFor(50);
  program.emulator.wireBytesPerSecond = 0;
  EXPECT_TRUE(D::EVL_EDIT->GetData() == marker) << "the edit buffer holds " << nameOf(D::EVL_EDIT->GetData());
  EXPECT_TRUE(*D::EVL_PROG[0][0]->Data() == marker) << "its slot holds " << nameOf(*D::EVL_PROG[0][0]->Data());
  const qint64 restartMs = sinceStart.elapsed();

  const size_t asked = receiveBankA(watch);
  EXPECT_EQ(asked, 128u);
  EXPECT_EQ(watch.questions, 0);
  EXPECT_EQ(program.problems, std::vector<std::string>{JackBackend::ServerStalled});
  std::printf("Start again %lld ms after the first; then %zu requests for the bank in %.1f s\n",
              static_cast<long long>(restartMs), asked, (sinceStart.elapsed() - restartMs) / 1000.0);
}

}  // namespace
