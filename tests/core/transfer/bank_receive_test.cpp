#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/transfer/bank_receive.h"
#include "core/transfer/late_answers.h"

namespace {

using Slot = std::pair<int, int>;
using State = BankReceive::State;

// A receive with a hand-set clock and everything it does written down.
struct Rig {
  Rig() {
    BankReceive::Output out;
    out.request = [this](int bank, int program) {
      requests.emplace_back(bank, program);
      askedAt = clock;
    };
    out.status = [this](const std::string& text) { status = text; };
    out.progress = [this](int value) { bar = value; };
    out.askRetry = [this] { ++questions; };
    out.withdrawRetry = [this] { ++withdrawn; };
    out.finished = [this] { ++finished; };
    out.withdraw = [this] {
      ++withdrawals;
      if (onWithdraw) onWithdraw();
    };
    out.outputQuiet = [this] { return quiet; };
    out.carryMs = [this] { return carryMs; };
    out.awaitAnswers = [this](bool on) { awaiting = on; };
    out.wakeAt = [this](std::optional<int64_t> at) { wake = at; };
    receive.emplace(std::move(out), [this] { return clock; });
    receive->setPacing(11);
  }

  // Time passes; the owner's timer calls advance() when a deadline is due.
  void wait(int64_t ms) {
    const int64_t until = clock + ms;
    while (wake && *wake <= until) {
      clock = std::max(clock, *wake);
      receive->advance();
    }
    clock = until;
  }
  // The instrument answers the last request at once.
  void answer() { receive->dumpStored(requests.back().first, requests.back().second); }
  // Answers in turn until the request out is for `slot`.
  void answerUpTo(Slot slot) {
    while (requests.back() != slot && receive->running() && requests.size() < 400) {
      answer();
      wait(11);
    }
  }
  // Start, as the owner presses it: the request that is out (it went out
  // when it was asked) may still be answered, and that answer is late.
  void startOver(int kind) {
    if (const auto out = receive->outstanding()) late.expect(*out, askedAt);
    receive->start(kind);
  }
  // A program dump comes in, and the owner files it unless it is late.
  void arrive(Slot slot) {
    if (late.take(slot, clock, receive->noAnswerMs()) || !receive->awaits(slot.first, slot.second)) return;
    late.clear();
    receive->dumpStored(slot.first, slot.second);
  }

  int64_t clock = 1000;
  int64_t askedAt = 0;
  LateAnswers late;
  std::function<void()> onWithdraw;
  std::optional<BankReceive> receive;
  std::vector<Slot> requests;
  std::string status;
  int bar = -1;
  int questions = 0;
  int withdrawn = 0;
  int finished = 0;
  int withdrawals = 0;
  bool quiet = false;
  int64_t carryMs = 0;
  bool awaiting = false;
  std::optional<int64_t> wake;
};

class BankReceiveTest : public ::testing::Test, public Rig {};

TEST_F(BankReceiveTest, OneBankIs128PacedRequestsEachForTheSlotAfterTheOneStored) {
  receive->start(2);
  EXPECT_EQ(status, "Requesting Program Bank B");
  ASSERT_EQ(requests, (std::vector<Slot>{{1, 0}}));
  EXPECT_FALSE(wake) << "the first request is neither paced nor watched";

  answer();
  EXPECT_EQ(status, "Receiving Programs B : 1");
  EXPECT_EQ(bar, 1);
  wait(10);
  EXPECT_EQ(requests.size(), 1u) << "the pacing delay has not passed";
  wait(1);
  EXPECT_EQ(requests.back(), (Slot{1, 1}));
  while (receive->state() != State::Done && requests.size() < 200) {
    answer();
    wait(11);
  }
  ASSERT_EQ(requests.size(), 128u);
  for (int p = 0; p < 128; ++p) EXPECT_EQ(requests[static_cast<size_t>(p)], (Slot{1, p}));
  EXPECT_EQ(status, "Bank B Received");
  EXPECT_EQ(bar, 128);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(receive->running());
  EXPECT_EQ(questions, 0);
}

TEST_F(BankReceiveTest, AllBanksGoOnWithTheNextBankAndTheBarStartsAgain) {
  receive->start(7);
  EXPECT_EQ(status, "Requesting All Program Banks ");
  struct Step {
    Slot stored;
    std::string status;
    int bar;
    std::optional<Slot> next;
  };
  const std::vector<Step> steps = {
      {{0, 0}, "Receiving Programs A : 1", 1, Slot{0, 1}},
      {{0, 127}, "Receiving Bank A Program: 128", 128, Slot{1, 0}},
      {{1, 0}, "Receiving Programs B : 1", 1, Slot{1, 1}},
      {{1, 127}, "Receiving Bank B Program: 128", 128, Slot{2, 0}},
      {{2, 126}, "Receiving Programs C : 127", 127, Slot{2, 127}},
      {{2, 127}, "Received: Bank A-B-C", 128, std::nullopt},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.status);
    answerUpTo(s.stored);
    requests.clear();
    receive->dumpStored(s.stored.first, s.stored.second);
    wait(11);
    EXPECT_EQ(status, s.status);
    EXPECT_EQ(bar, s.bar);
    if (s.next)
      EXPECT_EQ(requests, std::vector<Slot>{*s.next});
    else
      EXPECT_TRUE(requests.empty());
  }
  EXPECT_EQ(finished, 1);
}

// Another device on the same input, or an answer that comes twice, must not
// jump the receive to another slot or start a second chain of requests.
TEST_F(BankReceiveTest, OnlyTheDumpOfTheSlotAskedForMovesTheReceiveOn) {
  struct Case {
    const char* when;
    std::function<void(Rig&)> before;
    std::vector<Slot> strangers;
  };
  const std::vector<Case> cases = {
      {"the first request is out", [](Rig&) {}, {{1, 9}, {0, 0}, {2, 0}, {1, 1}}},
      {"a paced request is out", [](Rig& r) { r.answer(), r.wait(11); }, {{1, 0}, {1, 2}, {0, 1}}},
      {"the next request is pacing", [](Rig& r) { r.answer(); }, {{0, 5}, {1, 1}}},
      {"the retry question is open", [](Rig& r) { r.answer(), r.wait(11 + 1200); }, {{1, 0}, {1, 127}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Rig t;
    t.receive->start(2);
    c.before(t);
    const auto requests = t.requests;
    const auto state = t.receive->state();
    const std::string status = t.status;
    const int bar = t.bar;
    for (const Slot& stranger : c.strangers) {
      EXPECT_FALSE(t.receive->awaits(stranger.first, stranger.second)) << stranger.first << "/" << stranger.second;
      t.receive->dumpStored(stranger.first, stranger.second);
    }
    EXPECT_EQ(t.requests, requests);
    EXPECT_EQ(t.receive->state(), state);
    EXPECT_EQ(t.status, status);
    EXPECT_EQ(t.bar, bar);
  }
  receive->start(2);
  answerUpTo({1, 127});
  receive->dumpStored(0, 127);
  EXPECT_TRUE(receive->running()) << "the last program of another bank ends nothing";
  EXPECT_TRUE(receive->awaits(1, 127));
  receive->dumpStored(1, 127);
  EXPECT_EQ(status, "Bank B Received");
  EXPECT_FALSE(receive->awaits(1, 127));
}

TEST_F(BankReceiveTest, SilenceCountsFromTheRequestWhateverElseComesAndOkAsksAgain) {
  receive->start(1);
  answer();
  wait(11);  // request for (0, 1) out at t
  ASSERT_EQ(requests.back(), (Slot{0, 1}));
  for (int i = 0; i < 2; ++i) {
    wait(500);
    receive->dumpStored(2, 5);  // another device keeps sending
  }
  wait(199);
  EXPECT_EQ(questions, 0);
  wait(1);
  EXPECT_EQ(questions, 1) << "the question comes 1200 ms after the request";
  EXPECT_EQ(receive->state(), State::Asking);
  wait(5000);
  EXPECT_EQ(questions, 1) << "one question at a time";

  receive->answerRetry(1);
  EXPECT_EQ(requests.back(), (Slot{0, 1}));
  EXPECT_EQ(requests.size(), 3u);
  EXPECT_EQ(receive->state(), State::Waiting);
  wait(1199);
  EXPECT_EQ(questions, 1);
  wait(1);
  EXPECT_EQ(questions, 2) << "the time counts again from the repeated request";
  receive->answerRetry(1);
  answer();
  wait(11);
  EXPECT_EQ(requests.back(), (Slot{0, 2}));
}

TEST_F(BankReceiveTest, CancelOrNoLeaveItStandingUntilADumpOrStart) {
  for (const int declined : {0, 2}) {
    SCOPED_TRACE(declined);
    Rig t;
    t.receive->start(3);
    t.answer();
    t.wait(11 + 1200);
    ASSERT_EQ(t.questions, 1);
    t.receive->answerRetry(declined);
    EXPECT_EQ(t.receive->state(), State::Stalled);
    const size_t asked = t.requests.size();
    t.wait(10000);
    EXPECT_EQ(t.requests.size(), asked) << "nothing is asked on its own";
    EXPECT_TRUE(t.receive->running()) << "a late dump still moves it on";
    t.receive->dumpStored(2, 1);
    t.wait(11);
    EXPECT_EQ(t.requests.back(), (Slot{2, 2}));
  }
}

TEST_F(BankReceiveTest, AnAnswerDuringTheQuestionMakesOkStale) {
  receive->start(1);
  answer();
  wait(11 + 1200);
  ASSERT_EQ(receive->state(), State::Asking);
  answer();  // the dump came after all
  receive->answerRetry(1);
  wait(11);
  EXPECT_EQ(requests, (std::vector<Slot>{{0, 0}, {0, 1}, {0, 2}})) << "no request twice";
}

// The answer comes after the no-answer time, while the question is open.
TEST_F(BankReceiveTest, TheAwaitedDumpWithdrawsTheOpenQuestionAndGoesOn) {
  const struct {
    Slot late;
    Slot next;  // asked for after the pacing delay; none once the bank is whole
    const char* status;
  } cases[] = {{{0, 1}, {0, 2}, "Receiving Programs A : 2"}, {{0, 127}, {0, 127}, "Bank A Received"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.late.second);
    Rig t;
    t.receive->start(1);
    t.answerUpTo(c.late);
    t.wait(1200);
    ASSERT_EQ(t.receive->state(), State::Asking);
    t.receive->dumpStored(2, 5);  // another slot than the one asked for
    EXPECT_EQ(t.withdrawn, 0);
    EXPECT_EQ(t.receive->state(), State::Asking);
    const size_t asked = t.requests.size();
    t.answer();
    EXPECT_EQ(t.withdrawn, 1);
    EXPECT_EQ(t.status, c.status);
    EXPECT_EQ(t.bar, c.late.second + 1);
    t.wait(11);
    EXPECT_EQ(t.requests.back(), c.next);
    EXPECT_EQ(t.requests.size(), asked + (c.next != c.late)) << "the late slot is not asked for again";
    EXPECT_EQ(t.questions, 1);
  }
}

TEST_F(BankReceiveTest, ADumpAfterTheQuestionWasAnsweredHasNothingToWithdraw) {
  for (const int answer : {0, 1, 2}) {
    SCOPED_TRACE(answer);
    Rig t;
    t.receive->start(1);
    t.answer();
    t.wait(11 + 1200);
    t.receive->answerRetry(answer);
    t.answer();
    EXPECT_EQ(t.withdrawn, 0);
    t.wait(11);
    EXPECT_EQ(t.requests.back(), (Slot{0, 2}));
  }
}

TEST_F(BankReceiveTest, CloseStopsEverythingAndRemembersTheUnansweredRequest) {
  receive->start(2);
  answer();
  wait(11);
  ASSERT_EQ(requests.back(), (Slot{1, 1}));
  receive->close();
  EXPECT_FALSE(wake);
  const size_t asked = requests.size();
  receive->dumpStored(1, 1);
  wait(5000);
  EXPECT_EQ(requests.size(), asked);
  EXPECT_EQ(questions, 0);
  EXPECT_FALSE(receive->running());
  EXPECT_EQ(receive->outstanding(), (Slot{1, 1}));

  Rig paced;  // closed while pacing: the last request was answered
  paced.receive->start(2);
  paced.answer();
  paced.receive->close();
  paced.wait(100);
  EXPECT_EQ(paced.requests.size(), 1u);
  EXPECT_FALSE(paced.receive->outstanding());
}

TEST_F(BankReceiveTest, AKindThatNamesNoBankAsksForNothing) {
  for (const int kind : {-1, 0, 4, 6, 8}) {
    Rig t;
    t.receive->start(kind);
    EXPECT_EQ(t.status, "Check MIDI Communication");
    EXPECT_TRUE(t.requests.empty());
    EXPECT_FALSE(t.receive->running());
  }
}

TEST_F(BankReceiveTest, StartAgainAsksForTheFirstProgramAgain) {
  receive->start(2);
  answer();
  wait(11);
  receive->start(2);
  EXPECT_EQ(requests.back(), (Slot{1, 0}));
  EXPECT_FALSE(wake) << "the restarted first request is not watched either";
}

// Start again while a request is out: that request's answer may still come,
// and the owner drops it once; every answer to the new chain's own requests
// moves it on, also one for the same slot.
TEST_F(BankReceiveTest, StartingOverTakesNoAnswerToARequestOfTheEarlierStart) {
  struct Case {
    const char* when;
    std::function<void(Rig&)> before;
    int starts;
    std::vector<Slot> leftBehind;  // answers still on their way, in the order they come
  };
  const std::vector<Case> cases = {
      {"a paced request was out", [](Rig& r) { r.receive->start(2), r.answer(), r.wait(11); }, 1, {{1, 1}}},
      {"the first request was out", [](Rig& r) { r.receive->start(2); }, 1, {{1, 0}}},
      {"Start twice", [](Rig& r) { r.receive->start(2), r.answer(), r.wait(11); }, 2, {{1, 1}, {1, 0}}},
      {"the next request was still pacing", [](Rig& r) { r.receive->start(2), r.answer(); }, 1, {}},
      {"the first request went unanswered past the no-answer time", [](Rig& r) { r.receive->start(2), r.wait(1201); },
       1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Rig t;
    c.before(t);
    for (int i = 0; i < c.starts; ++i) t.startOver(2);
    t.requests.clear();
    for (const Slot& late : c.leftBehind) {
      t.arrive(late);
      t.wait(100);
      EXPECT_EQ(t.status, "Requesting Program Bank B");
      EXPECT_EQ(t.bar, 0);
      EXPECT_TRUE(t.requests.empty()) << "an answer of the earlier start moved the receive";
    }
    t.arrive({1, 0});
    t.wait(11);
    EXPECT_EQ(t.status, "Receiving Programs B : 1");
    EXPECT_EQ(t.bar, 1);
    EXPECT_EQ(t.requests, (std::vector<Slot>{{1, 1}})) << "one chain";
    EXPECT_EQ(t.late.size(), 0u) << "nothing earlier can come once the new chain is answered";
  }
}

// The MIDI system stopped: the request on its way is withdrawn, the status
// says how many programs came, and nothing more is asked. The unanswered
// request is remembered for its late answer only when it had gone out: one
// withdrawn while the output held it never reaches the instrument.
TEST_F(BankReceiveTest, StoppedByTheMidiSystemItWithdrawsItsRequestAndSaysWhatCame) {
  const struct {
    const char* name;
    bool goneOut;
    bool earlierRequestGoneOut;  // a stale report for the request before
    bool toldByTheWithdrawal;    // it had gone out, and the report comes as it is withdrawn
  } cases[] = {
      {"the request had gone out", true, false, false},
      {"the request was still held", false, false, false},
      {"only the one before had gone out", false, true, false},
      {"the report that it went out was on its way", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    t.receive->start(BankTransferKind::AllBanks);
    EXPECT_TRUE(t.awaiting);
    t.answerUpTo({1, 5});  // 128 + 5 programs in
    ASSERT_EQ(t.receive->state(), State::Waiting);
    const uint64_t request = t.receive->requestNumber();
    if (c.toldByTheWithdrawal) t.onWithdraw = [&t, request] { t.receive->requestGoneOut(request); };
    else if (c.goneOut) t.receive->requestGoneOut(request);
    if (c.earlierRequestGoneOut) t.receive->requestGoneOut(request - 1);
    t.receive->outputStopped("The JACK server has stopped processing, so MIDI messages are held back.");
    EXPECT_EQ(t.receive->state(), State::Ended);
    EXPECT_EQ(t.withdrawals, 1);
    EXPECT_FALSE(t.awaiting);
    EXPECT_EQ(t.status, "Stopped after 133 of 384 programs: The JACK server has stopped processing");
    EXPECT_EQ(t.receive->received(), 133);
    EXPECT_EQ(t.receive->outstanding(), c.goneOut ? std::optional<Slot>(Slot{1, 5}) : std::nullopt);
    const size_t asked = t.requests.size();
    t.wait(5000);
    EXPECT_EQ(t.requests.size(), asked);
    EXPECT_EQ(t.questions, 0);
    // Stopped again, or after its end, it withdraws nothing more.
    t.receive->outputStopped("Again.");
    EXPECT_EQ(t.withdrawals, 1);
    // Start begins afresh, and takes its own first answer.
    t.receive->start(BankTransferKind::BankA);
    EXPECT_EQ(t.requests.back(), (Slot{0, 0}));
    EXPECT_EQ(t.receive->received(), 0);
    t.arrive({0, 0});
    EXPECT_EQ(t.receive->received(), 1);
  }
}

// While the MIDI system stands still, a missing answer is no sign of a
// silent instrument: the no-answer time starts again instead of asking, so
// that a stall is told first (and ends the receive), and an answer held up
// by a short one still moves the receive on.
TEST_F(BankReceiveTest, NoQuestionWhileTheMidiSystemStandsStill) {
  receive->start(BankTransferKind::BankA);
  answerUpTo({0, 3});
  quiet = true;
  wait(BankReceive::NoAnswerMs);
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(receive->state(), State::Waiting);
  wait(3 * BankReceive::NoAnswerMs);
  EXPECT_EQ(questions, 0);
  quiet = false;
  answer();  // the answer comes once the system runs again
  wait(11);
  EXPECT_EQ(requests.back(), (Slot{0, 4}));
  // Running again, silence is asked about as ever.
  wait(BankReceive::NoAnswerMs);
  EXPECT_EQ(questions, 1);
}

// What the MIDI system holds a request and its answer for (a JACK server's
// periods) is no part of the instrument's time: the question comes only once
// both have passed, while the system runs as it should.
TEST(BankReceiveCarry, TheNoAnswerTimeAddsWhatTheMidiSystemHoldsTheMessagesFor) {
  for (const int64_t carry : {int64_t{0}, int64_t{85}, int64_t{2048}}) {
    Rig rig;
    rig.carryMs = carry;
    rig.receive->start(BankTransferKind::BankA);
    rig.answerUpTo({0, 2});
    rig.wait(BankReceive::NoAnswerMs + carry - 1);
    EXPECT_EQ(rig.questions, 0) << carry << " ms held";
    EXPECT_EQ(rig.receive->state(), State::Waiting) << carry << " ms held";
    rig.wait(1);
    EXPECT_EQ(rig.questions, 1) << carry << " ms held";
  }
}

}  // namespace
