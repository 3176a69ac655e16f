#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include <cstdio>
#include <string>
#include <vector>

#include "banks/bank_transfers.h"
#include "banks/m_rec.h"
#include "program_on_its_server.h"
#include "support/jack_test_support.h"
#include "support/request_watch.h"

namespace {

// A server whose periods are half a second or longer runs as it should: a
// cycle that comes a period after the one before is no standstill, and the
// request and the answer each wait a period or more for theirs.
struct LongPeriods {
  const char* what;
  int sampleRate;  // 8,192 frames a period
  int dropRequest;  // the emulator leaves the n-th request unanswered; 0: none
};

class ReceiveOnLongPeriods : public ::testing::TestWithParam<LongPeriods> {};

// An instrument that leaves a request unanswered is asked about, as on any
// server; one that answers is never asked about, and nothing is told of a
// stall.
TEST_P(ReceiveOnLongPeriods, OnlyAnAnswerThatNeverComesIsAskedAbout) {
  const LongPeriods& periods = GetParam();
  ProgramOnItsServer program(8192, periods.sampleRate);
  ASSERT_EQ(program.failure, "") << "the program did not start on JACK";
  program.emulator.dropRequest(periods.dropRequest);
  BankTransfers::showReceive(BankTransferKind::BankA);
  QPointer<M_REC> w(M_REC::current());
  ASSERT_TRUE(w);
  RequestWatch watch(program.emulator);
  w->StartCom->click();
  // Each request and its answer take two periods or more: a few suffice.
  ASSERT_TRUE(eventually([&] { return w && w->receive().received() >= 3; }, 90000))
      << (w ? w->receive().received() : -1) << " programs came; " << watch.requestsAtMs.size() << " requests";

  const std::vector<std::string> asked(periods.dropRequest > 0 ? 1 : 0,
                                       "Data not received or received incomplete - request again?");
  EXPECT_EQ(watch.asked, asked);
  EXPECT_TRUE(program.problems.empty()) << program.problems.front();
  std::printf("%s: %zu requests in %.1f s\n", periods.what, watch.requestsAtMs.size(),
              watch.requestsAtMs.back() / 1000);
}

INSTANTIATE_TEST_SUITE_P(Servers, ReceiveOnLongPeriods,
                         ::testing::Values(LongPeriods{"HalfSecondPeriodsAndALostAnswer", 16000, 2},
                                           LongPeriods{"TwoSecondPeriodsAndEveryAnswer", 4000, 0}),
                         [](const ::testing::TestParamInfo<LongPeriods>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
