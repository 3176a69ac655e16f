#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "banks/bank_transfers.h"
#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "base/mesq.h"
#include "core/state/declaration_module.h"
#include "midi/jack_backend.h"
#include "program_on_its_server.h"
#include "support/jack_sleeper.h"
#include "support/request_watch.h"
#include "support/jack_test_support.h"

namespace {

namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;

// Bank A's slots that hold what the instrument holds.
int slotsLikeTheInstruments(const DoruzEmulator& emulator) {
  int same = 0;
  for (size_t p = 0; p < 128; ++p) same += *D::EVL_PROG[0][p]->Data() == emulator.banks[0][p];
  return same;
}

// A receive on a server whose cycles run late now and then, or that stalls
// for a moment, goes on at the pace of one whose cycles are on time: the
// lateness strikes only the request that waited for the late cycle, and no
// question is asked for an answer the server held up.
struct LateServer {
  const char* what;
  int frames;
  int bytesPerSecond;  // the instrument's cable
  int lateEveryMs;     // a cycle late by lateMs once in this time; 0: never
  int lateMs;
  int stallMs;         // stalls after the 20th and the 50th request; 0: none
};

class ReceiveOnALateServer : public ::testing::TestWithParam<LateServer> {};

TEST_P(ReceiveOnALateServer, KeepsThePaceOfAServerWhoseCyclesAreOnTime) {
  const LateServer& late = GetParam();
  ProgramOnItsServer program(late.frames);
  ASSERT_EQ(program.failure, "") << "the program did not start on JACK";
  JackSleeper sleeper;
  std::string error;
  ASSERT_TRUE(sleeper.start(&error)) << error;
  program.emulator.wireBytesPerSecond = late.bytesPerSecond;
  BankTransfers::showReceive(BankTransferKind::BankA);
  QPointer<M_REC> w(M_REC::current());
  ASSERT_TRUE(w);
  RequestWatch watch(program.emulator);
  if (late.lateEveryMs > 0) sleeper.sleepEvery(late.lateEveryMs, late.lateMs);
  w->StartCom->click();
  for (const size_t at : {size_t{20}, size_t{50}}) {
    if (late.stallMs == 0) break;
    ASSERT_TRUE(eventually([&] { return watch.requestsAtMs.size() >= at; }, 60000));
    sleeper.sleepNextCycle(late.stallMs);
  }
  ASSERT_TRUE(eventually([&] { return !w || !w->isVisible(); }, 120000)) << watch.requestsAtMs.size() << " requests";
  sleeper.sleepEvery(0, 0);

  EXPECT_EQ(slotsLikeTheInstruments(program.emulator), 128);
  EXPECT_EQ(watch.questions, 0);
  EXPECT_TRUE(program.problems.empty()) << program.problems.front();
  // Not carried forward: the last requests come as fast as the first.
  EXPECT_LE(watch.lastGaps(), 1.3 * watch.firstGaps() + 5)
      << "between requests: " << watch.firstGaps() << " ms at the start, " << watch.lastGaps() << " ms at the end";
  std::printf("%s: %zu requests, %.1f ms between them at the start, %.1f ms at the end, %.1f s in all\n", late.what,
              watch.requestsAtMs.size(), watch.firstGaps(), watch.lastGaps(), watch.requestsAtMs.back() / 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ReceiveOnALateServer,
    ::testing::Values(LateServer{"LateCyclesOnAFivePinCable", 256, 3125, 1000, 30, 0},
                      LateServer{"TwoStallsOfAThirdOfASecond", 1024, 0, 0, 0, 300},
                      LateServer{"TwoStallsOfOneAndAFifthSeconds", 1024, 0, 0, 0, 1200}),
    [](const ::testing::TestParamInfo<LateServer>& info) { return std::string(info.param.what); });

// A stall that ends a transfer: the server stands still long enough to be
// told (2 s), and runs again a little later.
class TransferEndedByAStall : public ::testing::Test {
 protected:
  static constexpr int StallMs = 3500;
  void SetUp() override {
    ASSERT_EQ(program.failure, "") << "the program did not start on JACK";
    std::string error;
    ASSERT_TRUE(sleeper.start(&error)) << error;
  }
  // Stalls the server, waits for `ended`, then until the server has run
  // again for 1.5 s.
  void stallUntil(const std::function<bool()>& ended) {
    sleeper.sleepNextCycle(StallMs);
    ASSERT_TRUE(eventually([&] { return sleeper.asleep(); }, 10000));
    ASSERT_TRUE(eventually(ended, 10000)) << "the stall did not end the transfer";
    ASSERT_TRUE(eventually([&] { return !sleeper.asleep(); }, 10000));
    const QDeadlineTimer after(1500);
    while (!after.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  ProgramOnItsServer program{256};
  JackSleeper sleeper;
};

// The receive's request withdrawn when the stall ends it: once the server runs
// again the instrument gets no request, the edit buffer keeps the user's
// edits, and the status names the programs that came. The stall is told as
// a stall, once, and nobody is asked whether to request again.
TEST_F(TransferEndedByAStall, AReceiveLeavesNoRequestBehindAndSaysHowManyCame) {
  program.emulator.wireBytesPerSecond = 3125;
  const Bytes editBuffer = D::EVL_EDIT->GetData();
  BankTransfers::showReceive(BankTransferKind::BankA);
  QPointer<M_REC> w(M_REC::current());
  ASSERT_TRUE(w);
  RequestWatch watch(program.emulator);
  w->StartCom->click();
  ASSERT_TRUE(eventually([&] { return w->receive().received() >= 5; }, 30000));
  size_t requestsAtTheEnd = 0;
  stallUntil([&] {
    requestsAtTheEnd = watch.requestsAtMs.size();
    return w->receive().state() == BankReceive::State::Ended;
  });

  const int came = w->receive().received();
  EXPECT_EQ(w->Stat->text().toStdString(),
            "Stopped after " + std::to_string(came) + " of 128 programs: The JACK server has stopped processing");
  EXPECT_EQ(slotsLikeTheInstruments(program.emulator), came);
  EXPECT_EQ(watch.requestsAtMs.size(), requestsAtTheEnd) << "a request reached the instrument after the stall";
  EXPECT_EQ(D::EVL_EDIT->GetData(), editBuffer);
  EXPECT_EQ(watch.questions, 0);
  EXPECT_EQ(program.problems, std::vector<std::string>{JackBackend::ServerStalled});
  std::printf("stopped after %d programs; requests heard by the instrument: %zu at the stop, %zu 1.5 s after the stall\n",
              came, requestsAtTheEnd, watch.requestsAtMs.size());
}

// The transmit's dump on its way withdrawn when the stall ends it: the
// instrument holds exactly the programs the status says went.
TEST_F(TransferEndedByAStall, ATransmitLeavesNoDumpBehindAndItsCountIsWhatTheInstrumentGot) {
  BankTransfers::transmitBanks(BankTransferKind::BankC);
  QPointer<M_TRN> w(M_TRN::current());
  ASSERT_TRUE(w);
  const auto dumps = [&] { return program.emulator.receivedSysex().size(); };
  w->StartCom->click();
  ASSERT_TRUE(eventually([&] { return dumps() >= 10; }, 30000));
  size_t dumpsAtTheEnd = 0;
  stallUntil([&] {
    dumpsAtTheEnd = dumps();
    return w->transmit().state() == BankTransmit::State::Stopped;
  });

  const size_t went = w->transmit().sent();
  EXPECT_EQ(w->Stat->text().toStdString(),
            "Stopped after " + std::to_string(went) + " of 128 programs: The JACK server has stopped processing");
  EXPECT_EQ(dumps(), went) << "the instrument got what the status says, no more";
  EXPECT_EQ(dumps(), dumpsAtTheEnd);
  EXPECT_EQ(program.problems, std::vector<std::string>{JackBackend::ServerStalled});
  std::printf("stopped after %zu dumps; the instrument had %zu at the stop and %zu 1.5 s after the stall\n", went,
              dumpsAtTheEnd, dumps());
}

}  // namespace
