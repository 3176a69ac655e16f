#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/state/declarations.h"
#include "core/sysex/ziz_midi_module.h"
#include "core/transfer/bank_transmit.h"

namespace {

using Message = BankTransmit::Message;
using State = BankTransmit::State;

// Dumps that say which position they hold.
std::vector<Message> queueOf(size_t count) {
  std::vector<Message> q;
  for (size_t i = 0; i < count; ++i) q.push_back({0xF0, static_cast<uint8_t>(i >> 7), static_cast<uint8_t>(i & 0x7F), 0xF7});
  return q;
}

// A transmit with a hand-set clock and an output that keeps each dump "on
// the wire" until the test lets it out, in order.
struct Rig {
  Rig() {
    BankTransmit::Output out;
    out.send = [this](const Message& m, std::function<void(bool)> onWire) {
      sent.push_back(m);
      sentAt.push_back(clock);
      pendingWire.push_back(std::move(onWire));
    };
    out.status = [this](const std::string& text) { statuses.push_back(text); };
    out.progress = [this](int value, int maximum) { bar = {value, maximum}; };
    out.bankList = [this](int bank, int slot) { rows.emplace_back(bank, slot); };
    out.sentProgram = [this](int bank, int slot, const std::vector<uint8_t>& data) {
      handedBack.push_back({bank, slot, data});
    };
    out.programName = [](int bank, int slot) { return "Name " + std::to_string(bank) + "/" + std::to_string(slot); };
    out.startEnabled = [this](bool on) { startEnabled = on; };
    out.withdraw = [this] {
      ++withdrawals;
      // What the output still held is told as dropped, as the output queue does.
      std::deque<std::function<void(bool)>> dropped;
      dropped.swap(pendingWire);
      for (auto& done : dropped) done(false);
    };
    out.wakeAt = [this](std::optional<int64_t> at) { wake = at; };
    transmit.emplace(std::move(out), [this] { return clock; });
    transmit->setPacing(11);
  }
  void wait(int64_t ms) {
    const int64_t until = clock + ms;
    while (wake && *wake <= until) {
      clock = std::max(clock, *wake);
      transmit->advance();
    }
    clock = until;
  }
  // The output reports the oldest dump on its way out, or refused.
  void wireDone(bool sent = true) {
    if (pendingWire.empty()) return;
    auto done = std::move(pendingWire.front());
    pendingWire.pop_front();
    done(sent);
  }
  // Runs the whole queue, each dump leaving at once.
  void runToEnd() {
    for (int guard = 0; guard < 2000 && transmit->state() != State::Done; ++guard) {
      wait(11);
      wireDone();
    }
  }

  int64_t clock = 5000;
  std::optional<BankTransmit> transmit;
  std::vector<Message> sent;
  std::vector<int64_t> sentAt;  // the clock when each was handed over
  std::deque<std::function<void(bool)>> pendingWire;
  std::vector<std::string> statuses;
  std::pair<int, int> bar{-1, -1};
  std::vector<std::pair<int, int>> rows;
  struct HandedBack {
    int bank, slot;
    std::vector<uint8_t> data;
  };
  std::vector<HandedBack> handedBack;
  bool startEnabled = true;
  int withdrawals = 0;
  std::optional<int64_t> wake;
};

class BankTransmitTest : public ::testing::Test, public Rig {};

TEST_F(BankTransmitTest, ABankGoesOutInQueueOrderEachNamedOnceItLeft) {
  const auto queue = queueOf(128);
  transmit->start(2, queue);
  EXPECT_EQ(statuses.back(), "Check MIDI Communication");
  EXPECT_EQ(bar, (std::pair<int, int>{0, 129}));
  EXPECT_FALSE(startEnabled);
  wait(10);
  EXPECT_TRUE(sent.empty()) << "the first dump waits for the pacing delay too";
  wait(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(statuses.back(), "Check MIDI Communication") << "nothing is named before it left";
  wait(10);
  EXPECT_EQ(sent.size(), 1u) << "the next dump waits for the pacing delay after the one before";
  wait(1);
  EXPECT_EQ(sent.size(), 2u) << "and goes while the one before is still on its way";
  wait(1000);
  EXPECT_EQ(sent.size(), 2u) << "no more than one waits behind the dump on its way";
  EXPECT_EQ(statuses.back(), "Check MIDI Communication");
  EXPECT_EQ(bar.first, 0);
  wireDone();
  EXPECT_EQ(statuses.back(), "Transmiting Program: B001 Name 1/0");
  EXPECT_EQ(rows.back(), (std::pair<int, int>{1, 0}));
  EXPECT_EQ(bar.first, 1);
  EXPECT_EQ(sent.size(), 3u) << "the pacing delay has passed: the third goes as the first has left";
  wireDone();
  EXPECT_EQ(statuses.back(), "Transmiting Program: B002 Name 1/1");
  wait(10);
  EXPECT_EQ(sent.size(), 3u) << "the fourth waits for the pacing delay after the third";
  wait(1);
  EXPECT_EQ(sent.size(), 4u);

  for (int guard = 0; guard < 400 && sent.size() < 128; ++guard) {
    wait(11);
    wireDone();
  }
  while (!pendingWire.empty()) wireDone();
  EXPECT_EQ(sent, queue);
  EXPECT_EQ(statuses.back(), "Transmiting Program: B128 Name 1/127");
  EXPECT_EQ(bar, (std::pair<int, int>{128, 129})) << "before the end the bar stands at 128 of 129";
  wait(11);
  EXPECT_EQ(statuses.back(), "Program Bank B Sent!");
  EXPECT_EQ(bar.first, 0);
  EXPECT_TRUE(startEnabled);
  EXPECT_EQ(transmit->state(), State::Done);
  EXPECT_TRUE(transmit->started()) << "echoes are still ours until the window closes";
}

TEST_F(BankTransmitTest, AllBanksSwitchTheLetterEvery128AndCountFromOneAgain) {
  transmit->start(7, queueOf(384));
  runToEnd();
  ASSERT_EQ(sent.size(), 384u);
  struct Seen {
    size_t position;
    std::string status;
  };
  // statuses: [0] is "Check MIDI Communication", then one per dump
  const Seen seen[] = {{0, "Transmiting Program: A001 Name 0/0"},   {127, "Transmiting Program: A128 Name 0/127"},
                       {128, "Transmiting Program: B001 Name 1/0"}, {256, "Transmiting Program: C001 Name 2/0"},
                       {383, "Transmiting Program: C128 Name 2/127"}};
  for (const Seen& s : seen) EXPECT_EQ(statuses.at(s.position + 1), s.status);
  EXPECT_EQ(statuses.back(), "Program Banks A-B-C Sent!");
  EXPECT_EQ(rows.at(300), (std::pair<int, int>{2, 44}));
}

TEST_F(BankTransmitTest, CloseStopsTheTransmitAndWithdrawsTheDumpsOnTheirWay) {
  transmit->start(1, queueOf(128));
  wait(11);
  wireDone();
  wait(22);
  ASSERT_EQ(sent.size(), 3u);
  const auto named = statuses.size();
  transmit->close();
  EXPECT_EQ(withdrawals, 1);
  EXPECT_TRUE(pendingWire.empty()) << "the two on their way never go";
  wait(10000);
  EXPECT_EQ(sent.size(), 3u);
  EXPECT_EQ(statuses.size(), named);
  EXPECT_EQ(transmit->sent(), 1u);
  EXPECT_FALSE(transmit->started());
}

TEST_F(BankTransmitTest, AWireReportAfterTheTransmitIsGoneDoesNothing) {
  transmit->start(1, queueOf(3));
  wait(11);
  ASSERT_FALSE(pendingWire.empty());
  auto late = pendingWire.front();
  transmit.reset();
  late(true);  // must not touch the gone transmit
  SUCCEED();
}

TEST_F(BankTransmitTest, ThePacingChangesAtOnce) {
  transmit->start(3, queueOf(128));
  wait(11);
  wireDone();
  transmit->setPacing(1001);
  wait(1000);
  EXPECT_EQ(sent.size(), 1u);
  wait(1);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(BankTransmitTest, StartAfterTheEndSendsTheWholeQueueAgain) {
  const auto queue = queueOf(5);
  transmit->start(1, queue);
  runToEnd();
  transmit->start(1, queue);
  runToEnd();
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_EQ(std::vector<Message>(sent.begin() + 5, sent.end()), queue);
}

TEST_F(BankTransmitTest, AnEmptyQueueOrAKindWithoutABankSendNothing) {
  transmit->start(2, {});
  wait(11);
  EXPECT_EQ(statuses.back(), "Program Bank B Sent!");
  EXPECT_TRUE(sent.empty());

  Rig other;
  other.transmit->start(5, queueOf(10));
  other.wait(10000);
  EXPECT_TRUE(other.sent.empty());
  EXPECT_EQ(other.statuses.back(), "Check MIDI Communication");
  EXPECT_FALSE(other.startEnabled) << "only Close ends it";
}

TEST_F(BankTransmitTest, MessagesWithoutBankAndSlotAreNamedByPosition) {
  // not program dumps: named 001, 002, ... by their place in the queue
  transmit->start(1, queueOf(3));
  runToEnd();
  EXPECT_EQ(statuses.at(1), "Transmiting Program: A001 Name 0/0");
  EXPECT_EQ(statuses.at(3), "Transmiting Program: A003 Name 0/2");
}

TEST_F(BankTransmitTest, ProgramDumpsAreNamedByTheirOwnSlotAndHandedBackOnceTheyLeft) {
  // a phantom bank with programs only in slots 0, 5 and 127, sent to bank B
  Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(0x25);
  std::vector<Message> queue;
  for (int slot : {0, 5, 127}) {
    std::vector<uint8_t> data(256, static_cast<uint8_t>(slot));
    queue.push_back(ZIZ_MIDI_Module::ProgramDumpMessage(data, 1, slot));
  }
  transmit->start(2, queue);
  wait(11);
  EXPECT_TRUE(handedBack.empty()) << "nothing counts as sent before it left";
  runToEnd();
  EXPECT_EQ(statuses.at(1), "Transmiting Program: B001 Name 1/0");
  EXPECT_EQ(statuses.at(2), "Transmiting Program: B006 Name 1/5");
  EXPECT_EQ(statuses.at(3), "Transmiting Program: B128 Name 1/127");
  EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{1, 0}, {1, 5}, {1, 127}}));
  ASSERT_EQ(handedBack.size(), 3u);
  EXPECT_EQ(handedBack[1].bank, 1);
  EXPECT_EQ(handedBack[1].slot, 5);
  EXPECT_EQ(handedBack[1].data, std::vector<uint8_t>(256, 5));
}

// An output that sends a cycle at a time holds each dump until its cycle,
// here every 85 ms, longer than the pacing: the dumps are still handed over
// the pacing delay apart, never a cycle apart, with at most one waiting
// behind the one on its way, and each counts only once its cycle let it out.
TEST_F(BankTransmitTest, AnOutputThatHoldsDumpsForALongCycleGetsThemAtThePacing) {
  constexpr int64_t CycleMs = 85;
  transmit->setPacing(51);
  const int64_t began = clock;
  transmit->start(BankTransferKind::BankA, queueOf(128));
  size_t letOut = 0;
  for (int guard = 0; guard < 1000 && transmit->state() != State::Done; ++guard) {
    wait(CycleMs - (clock - began) % CycleMs);
    ASSERT_LE(pendingWire.size(), BankTransmit::OnTheirWayAtMost);
    // The cycle lets out what it holds; what is handed over meanwhile waits for the next.
    for (size_t n = pendingWire.size(); n > 0; --n) wireDone();
    letOut = sent.size() - pendingWire.size();
    ASSERT_EQ(transmit->sent(), letOut) << "counted as the cycle let them out";
  }
  ASSERT_EQ(transmit->state(), State::Done);
  ASSERT_EQ(sent.size(), 128u);
  for (size_t i = 1; i < sentAt.size(); ++i)
    ASSERT_EQ(sentAt[i] - sentAt[i - 1], 51) << "dump " << i << " waited for a cycle";
}

// Two dumps on their way and the output drops the first (it was queued for a
// device no longer connected): the transmit stops there, the one behind it
// is withdrawn, and the count says none went.
TEST_F(BankTransmitTest, ADroppedDumpStopsTheTransmitAndWithdrawsTheOneBehindIt) {
  transmit->start(BankTransferKind::BankA, queueOf(10));
  wait(22);
  ASSERT_EQ(pendingWire.size(), 2u);
  wireDone(false);
  EXPECT_EQ(transmit->state(), State::Stopped);
  EXPECT_EQ(withdrawals, 1);
  EXPECT_TRUE(pendingWire.empty());
  EXPECT_EQ(transmit->sent(), 0u);
  EXPECT_TRUE(rows.empty()) << "the one behind it, told as dropped, is not named either";
  EXPECT_EQ(statuses.back(), "Transmit stopped after 0 of 10 programs");
  wait(5000);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(BankTransmitTest, ADumpTheOutputRefusedStopsTheTransmitThereAndIsNotTakenAsSent) {
  Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(0x25);
  std::vector<Message> queue;
  for (int slot = 0; slot < 4; ++slot) queue.push_back(ZIZ_MIDI_Module::ProgramDumpMessage(std::vector<uint8_t>(256, 9), 0, slot));
  transmit->start(1, queue);
  wait(11);
  wireDone();
  wait(11);
  ASSERT_EQ(sent.size(), 2u);
  wireDone(false);
  EXPECT_EQ(transmit->state(), State::Stopped);
  EXPECT_EQ(statuses.back(), "Transmit stopped after 1 of 4 programs");
  EXPECT_EQ(handedBack.size(), 1u) << "the bank table keeps what the instrument holds: slot 2 was not written";
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_TRUE(startEnabled);
  wait(5000);
  EXPECT_EQ(sent.size(), 2u) << "nothing after the refused dump goes out on its own";

  transmit->start(1, queue);
  runToEnd();
  EXPECT_EQ(sent.size(), 6u) << "Start sends the whole queue again";
  EXPECT_EQ(statuses.back(), "Program Bank A Sent!");
}

// The MIDI system stopped while a dump was on its way: the dump is withdrawn
// and not counted, the status says how many went, and nothing more goes out,
// not even when the withdrawn dump's report comes afterwards.
TEST_F(BankTransmitTest, StoppedByTheMidiSystemItWithdrawsTheDumpOnItsWayAndSaysHowManyWent) {
  transmit->start(BankTransferKind::BankA, queueOf(128));
  for (int n = 0; n < 53; ++n) {
    wait(11);
    wireDone();
  }
  wait(11);
  ASSERT_EQ(transmit->state(), State::OnWire);  // the 54th is on its way
  transmit->outputStopped("The JACK server has stopped processing, so MIDI messages are held back.");
  EXPECT_EQ(transmit->state(), State::Stopped);
  EXPECT_EQ(withdrawals, 1);
  EXPECT_EQ(statuses.back(), "Stopped after 53 of 128 programs: The JACK server has stopped processing");
  EXPECT_EQ(transmit->sent(), 53u);
  EXPECT_TRUE(startEnabled);
  wireDone(false);  // the withdrawn dump is told as dropped
  const size_t sentBefore = sent.size();
  wait(1000);
  EXPECT_EQ(sent.size(), sentBefore);
  EXPECT_EQ(transmit->sent(), 53u);
}

}  // namespace
