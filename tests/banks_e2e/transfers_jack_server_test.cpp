#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "banks/bank_transfers.h"
#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "base/mesq.h"
#include "base/problem_report.h"
#include "core/state/module_new.h"
#include "midi/jack_backend.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_listener.h"
#include "support/jack_server.h"
#include "support/jack_test_support.h"
#include "support/program_on_jack.h"
#include "program_on_its_server.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The instrument needs 50 ms after each system-exclusive message. The program
// keeps that rest between the moments it hands the dumps of a bank transmit
// to JACK, and JACK places each dump in its cycle where the rest holds, so
// another program on the graph hears every dump at least 50 ms after the one
// before (less one frame: the frame a dump starts in) at any period. A
// period longer than the rest does not make it a period: the next dump is
// handed over while the one before still waits for its cycle, so most gaps
// are the rest, and the median is nearer the rest than a whole cycle.
class TransmitSpacing : public ::testing::TestWithParam<int> {};

TEST_P(TransmitSpacing, ConsecutiveDumpsOfABankTransmitAreHeardAtLeastTheRestApart) {
  const int frames = GetParam();
  ProgramOnItsServer program(frames);
  ASSERT_EQ(program.failure, "") << "the program did not start on JACK";
  BankTransfers::transmitBanks(BankTransferKind::BankA);
  QPointer<M_TRN> w(M_TRN::current());
  ASSERT_TRUE(w);
  w->StartCom->click();

  std::vector<int64_t> dumpFrames;
  ASSERT_TRUE(eventually([&] {
    for (const JackListener::Heard& h : program.listener.take())
      if (h.bytes.size() == 300 && h.bytes.front() == 0xF0) dumpFrames.push_back(h.frame);
    return dumpFrames.size() >= 128;
  }, 60000)) << dumpFrames.size() << " of 128 dumps heard";
  EXPECT_EQ(program.listener.lostEvents(), 0u);
  constexpr int64_t RestFrames = 48000 * 50 / 1000;
  int64_t closest = INT64_MAX;
  for (size_t i = 1; i < dumpFrames.size(); ++i) closest = std::min(closest, dumpFrames[i] - dumpFrames[i - 1]);
  EXPECT_GE(closest, RestFrames - 1) << "two dumps only " << closest << " frames apart at " << frames << " frames";
  std::vector<int64_t> gaps;
  for (size_t i = 1; i < dumpFrames.size(); ++i) gaps.push_back(dumpFrames[i] - dumpFrames[i - 1]);
  std::sort(gaps.begin(), gaps.end());
  const int64_t median = gaps[gaps.size() / 2];
  if (frames > RestFrames) {
    EXPECT_LT(median - RestFrames, frames - median) << "the dumps were heard " << median << " frames apart, a cycle "
                                                    << frames;
  }
  std::printf("%d frames a period: the closest two dumps %.2f ms apart, the median %.2f ms\n", frames,
              static_cast<double>(closest) / 48.0, static_cast<double>(median) / 48.0);
}

INSTANTIATE_TEST_SUITE_P(Periods, TransmitSpacing, ::testing::Values(64, 1024, 4096),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Frames";
                         });

// With the server gone, a receive that runs ends at once, with the reason on
// its status line and no question about asking again; a transfer started
// afterwards is refused with the reason, and nothing waits.
TEST(TransfersOverJack, WithTheServerGoneATransferEndsAtOnceAndANewOneIsRefused) {
  ProgramOnItsServer program(1024);
  ASSERT_EQ(program.failure, "") << "the program did not start on JACK";
  program.emulator.wireBytesPerSecond = 3125;  // a 5-pin cable, so that the receive is still running
  BankTransfers::showReceive(BankTransferKind::BankA);
  QPointer<M_REC> receive(M_REC::current());
  ASSERT_TRUE(receive);
  receive->StartCom->click();
  ASSERT_TRUE(eventually([&] { return receive->Stat->text().startsWith("Receiving Programs A : 3"); }));

  program.server.reset();
  ASSERT_TRUE(eventually([&] { return receive->receive().state() == BankReceive::State::Ended; }, 5000))
      << receive->Stat->text().toStdString();
  // What came before the server went, as the receive counted it.
  EXPECT_EQ(receive->Stat->text().toStdString(),
            "Stopped after " + std::to_string(receive->receive().received()) +
                " of 128 programs: The JACK server has stopped");
  EXPECT_GE(receive->receive().received(), 3);
  EXPECT_TRUE(receive->isVisible());
  // The no-answer time passes: nothing is asked.
  const QDeadlineTimer quiet(2500);
  while (!quiet.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(MesQ::current() && MesQ::current()->isVisible()) << "the receive asked to request again";
  }
  ASSERT_EQ(program.problems.size(), 1u);
  EXPECT_EQ(program.problems[0], JackBackend::ServerGone);

  // Started again, the receive and a transmit are refused with the reason.
  receive->StartCom->click();
  EXPECT_EQ(receive->receive().state(), BankReceive::State::Ended);
  BankTransfers::transmitBanks(BankTransferKind::BankB);
  QPointer<M_TRN> transmit(M_TRN::current());
  ASSERT_TRUE(transmit);
  transmit->StartCom->click();
  EXPECT_EQ(transmit->transmit().state(), BankTransmit::State::Ready);
  EXPECT_EQ(transmit->Stat->text().toStdString(), "Stopped: The JACK server has stopped");
  const std::vector<std::string> refused = {std::string(JackBackend::ServerGone),
                                            std::string(JackBackend::ServerGone) + " Nothing was requested.",
                                            std::string(JackBackend::ServerGone) + " Nothing was sent."};
  EXPECT_EQ(program.problems, refused);
}

}  // namespace
