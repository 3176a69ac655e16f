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

// The whole program on a server of its own that a sleeper can stall, against
// the emulated instrument on a cable of the given speed; the edit buffer and
// bank A hold a program the instrument has none of (and the instrument's
// edit buffer is that program too: an activation's request may bring it back
// at any time); the "Receive" window is open for bank A.
class StallingReceive {
 public:
  StallingReceive(int frames, int sampleRate = 48000) : program(frames, sampleRate) {}

  void open(int wireBytesPerSecond) {
    ASSERT_EQ(program.failure, "") << "the program did not start on JACK";
    std::string error;
    ASSERT_TRUE(sleeper.start(&error)) << error;
    program.emulator.wireBytesPerSecond = wireBytesPerSecond;
    D::EVL_EDIT->SetData(marker);
    program.emulator.editBuffer = marker;
    for (size_t p = 0; p < 128; ++p) D::EVL_PROG[0][p]->SetData(marker);
    BankTransfers::showReceive(BankTransferKind::BankA);
    window = M_REC::current();
    ASSERT_TRUE(window);
  }

  // The edit buffer and bank A's `slot` still hold the marker.
  void expectUnchanged(size_t slot) const {
    ASSERT_TRUE(program.emulator.banks[0][slot] != marker);
    EXPECT_TRUE(D::EVL_EDIT->GetData() == marker) << "the edit buffer holds " << nameOf(D::EVL_EDIT->GetData());
    EXPECT_TRUE(*D::EVL_PROG[0][slot]->Data() == marker) << "its slot holds " << nameOf(*D::EVL_PROG[0][slot]->Data());
  }

  // Start (in the window reopened when it was closed) until the bank is in;
  // the requests the instrument heard meanwhile.
  size_t receiveBankA() {
    if (!M_REC::current()) BankTransfers::showReceive(BankTransferKind::BankA);
    window = M_REC::current();
    const size_t before = watch.requestsAtMs.size();
    window->StartCom->click();
    EXPECT_TRUE(eventually([&] { return !window || !window->isVisible(); }, 300000))
        << watch.requestsAtMs.size() - before << " requests; " << (window ? window->Stat->text().toStdString() : "");
    if (window) {
      EXPECT_EQ(window->Stat->text().toStdString(), "Bank A Received");
    }
    EXPECT_EQ(watch.questions, 0);
    return watch.requestsAtMs.size() - before;
  }

  ProgramOnItsServer program;
  JackSleeper sleeper;
  const Bytes marker = DoruzEmulator::patternProgram(3, 77);
  QPointer<M_REC> window;
  RequestWatch watch{program.emulator};
};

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
  StallingReceive t(c.frames);
  ASSERT_NO_FATAL_FAILURE(t.open(3125));
  t.window->StartCom->click();
  ASSERT_TRUE(eventually([&] { return t.watch.requestsAtMs.size() >= 10; }, 30000));
  // The next request reaches the instrument; its answer takes 96 ms on the
  // cable, and the server stalls in its next cycle.
  const size_t heard = t.watch.requestsAtMs.size();
  ASSERT_TRUE(eventually([&] { return t.watch.requestsAtMs.size() > heard; }, 5000));
  t.sleeper.sleepNextCycle(10000);
  ASSERT_TRUE(eventually([&] { return t.sleeper.asleep(); }, 5000));
  QElapsedTimer stall;
  stall.start();
  runFor(1200);
  const std::optional<Slot> open = t.window->receive().outstanding();
  ASSERT_TRUE(open) << "no request was out";
  ASSERT_EQ(t.window->receive().received(), static_cast<int>(heard)) << "the answer came before the stall";
  if (c.startAgain) t.window->StartCom->click();
  else t.window->PushButton1->click();
  const qint64 endedAtMs = stall.elapsed();
  ASSERT_TRUE(eventually([&] { return !t.sleeper.asleep(); }, 15000));
  runFor(2000);

  const size_t slot = static_cast<size_t>(open->second);
  t.expectUnchanged(slot);
  // Told while a receive waits for the instrument (after Close, nobody does).
  for (const std::string& problem : t.program.problems) EXPECT_EQ(problem, JackBackend::ServerStalled);

  const size_t asked = t.receiveBankA();
  EXPECT_EQ(asked, 128u);
  EXPECT_TRUE(*D::EVL_PROG[0][slot]->Data() == t.program.emulator.banks[0][slot]);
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
  StallingReceive t(8192, 16000);
  // A cable slow enough that the answer is still on it when the stall comes.
  ASSERT_NO_FATAL_FAILURE(t.open(300));
  JackListener answers;
  std::string error;
  ASSERT_TRUE(answers.start(DoruzEmulatorJackClient::SourceName, &error)) << error;
  QElapsedTimer sinceStart;
  sinceStart.start();
  t.window->StartCom->click();
  ASSERT_TRUE(eventually([&] { return t.watch.requestsAtMs.size() == 1; }, 10000));
  t.sleeper.sleepNextCycle(3000);  // past the stall notice (four periods, looked at every 250 ms)
  ASSERT_TRUE(eventually([&] { return t.window->receive().state() == BankReceive::State::Ended; }, 10000));
  ASSERT_EQ(t.window->receive().received(), 0) << "the answer came before the stall";
  ASSERT_TRUE(eventually(
      [&] {
        for (const JackListener::Heard& h : answers.take())
          if (h.bytes.size() == 300) return true;
        return false;
      },
      10000))
      << "the late answer never came";
  runFor(50);
  t.expectUnchanged(0);
  const qint64 restartMs = sinceStart.elapsed();

  t.program.emulator.wireBytesPerSecond = 0;
  const size_t asked = t.receiveBankA();
  EXPECT_EQ(asked, 128u);
  EXPECT_EQ(t.program.problems, std::vector<std::string>{JackBackend::ServerStalled});
  std::printf("Start again %lld ms after the first; then %zu requests for the bank in %.1f s\n",
              static_cast<long long>(restartMs), asked, (sinceStart.elapsed() - restartMs) / 1000.0);
}

}  // namespace
