/*
 * Drives a bank receive as a timed state machine. start sends the first request, and each awaited
 * dump moves to Pacing. advance sends the next request once pacing ends, or asks about a retry
 * when the no-answer time runs out. outputStopped and close end the receive. Every effect goes
 * through optional Output callbacks, and each state change calls reschedule, so the owner wakes at
 * the next deadline or not at all.
 */
#include "core/transfer/bank_receive.h"

namespace K = BankTransferKind;

BankReceive::BankReceive(Output output, Transfer::Clock clock) : out_(std::move(output)), clock_(std::move(clock)) {}

void BankReceive::setPacing(int ms) {
  pacingMs_ = ms;
  reschedule();
}

// The no-answer time grows by whatever carryMs reports; without that callback it is NoAnswerMs
// alone.
int64_t BankReceive::noAnswerMs() const { return NoAnswerMs + (out_.carryMs ? out_.carryMs() : 0); }

bool BankReceive::running() const {
  switch (state_) {
    case State::Requesting:
    case State::Pacing:
    case State::Waiting:
    case State::Asking:
    case State::Stalled: return true;
    default: return false;
  }
}

// While running outside Pacing this is the request in flight; Pacing gives nothing because next_
// has not been requested yet; after an end or close it is the request left open then, if any.
std::optional<std::pair<int, int>> BankReceive::outstanding() const {
  switch (state_) {
    case State::Requesting:
    case State::Waiting:
    case State::Asking:
    case State::Stalled: return next_;
    case State::Closed:
    case State::Ended: return leftOpen_;
    default: return std::nullopt;
  }
}

void BankReceive::start(int kind) {
  if (state_ == State::Closed || state_ == State::Done) return;
  kind_ = kind;
  if (out_.status) out_.status("Check MIDI Communication");
  if (!K::valid(kind)) return;
  if (out_.progress) out_.progress(0);
  if (out_.status)
    out_.status(kind == K::AllBanks ? "Requesting All Program Banks " : "Requesting Program Bank " + K::letter(kind - 1));
  state_ = State::Requesting;
  received_ = 0;
  leftOpen_.reset();
  if (out_.awaitAnswers) out_.awaitAnswers(true);
  send(K::firstBank(kind), 0);
  reschedule();
}

void BankReceive::send(int bank, int program) {
  next_ = {bank, program};
  askedAt_ = clock_();
  // requests_ numbers every send, so a gone-out notice for an older request does not mark the
  // current one.
  ++requests_;
  requestGoneOut_ = false;
  if (out_.request) out_.request(bank, program);
}

void BankReceive::requestGoneOut(uint64_t number) {
  if (number == requests_) requestGoneOut_ = true;
}

bool BankReceive::awaits(int bank, int program) const {
  const auto out = outstanding();
  return running() && out && *out == std::pair{bank, program};
}

void BankReceive::dumpStored(int bank, int program) {
  // A dump for any other slot, or one arriving after the receive stopped running, is ignored.
  if (!awaits(bank, program)) return;
  // A slow answer can come after the no-answer time, while the user is asked
  // whether to request again: by now there is nothing to ask.
  if (state_ == State::Asking && out_.withdrawRetry) out_.withdrawRetry();
  ++received_;
  if (out_.progress) out_.progress(program + 1);
  const bool lastOfBank = program >= ProgramsPerBank - 1;
  // A single-bank receive finishes at its bank's last slot; AllBanks finishes only at the last
  // slot of K::lastBank, and otherwise moves on to slot 0 of the next bank.
  if (lastOfBank && (kind_ != K::AllBanks || bank >= K::lastBank(kind_))) {
    finish(kind_ == K::AllBanks ? "Received: Bank A-B-C" : "Bank " + K::letter(kind_ - 1) + " Received");
    return;
  }
  if (lastOfBank) {
    if (out_.status) out_.status("Receiving Bank " + K::letter(bank) + " Program: " + std::to_string(program + 1));
    next_ = {bank + 1, 0};
  } else {
    if (out_.status) out_.status("Receiving Programs " + K::letter(bank) + " : " + std::to_string(program + 1));
    next_ = {bank, program + 1};
  }
  // The next request is not sent at once: Pacing holds it until pacingMs_ has passed, and advance
  // sends it.
  state_ = State::Pacing;
  pacingFrom_ = clock_();
  reschedule();
}

void BankReceive::stopAwaiting() {
  if (out_.awaitAnswers) out_.awaitAnswers(false);
}

void BankReceive::finish(const std::string& text) {
  if (out_.status) out_.status(text);
  state_ = State::Done;
  stopAwaiting();
  reschedule();
  if (out_.finished) out_.finished();
}

std::optional<int64_t> BankReceive::deadline() const {
  switch (state_) {
    case State::Pacing: return pacingFrom_ + pacingMs_;
    case State::Waiting: return askedAt_ + noAnswerMs();
    default: return std::nullopt;
  }
}

void BankReceive::reschedule() {
  if (out_.wakeAt) out_.wakeAt(deadline());
}

void BankReceive::advance() {
  const auto due = deadline();
  // An early wake, or a state without a deadline, only re-arms the timer.
  if (!due || clock_() < *due) {
    reschedule();
    return;
  }
  if (state_ == State::Pacing) {
    state_ = State::Waiting;
    send(next_.first, next_.second);
    reschedule();
    return;
  }
  // Waiting: the answer did not come within the no-answer time. While the
  // MIDI system stands still that says nothing of the instrument: the time
  // starts again, and a stall is told and ends the receive meanwhile.
  if (out_.outputQuiet && out_.outputQuiet()) {
    askedAt_ = clock_();
    reschedule();
    return;
  }
  state_ = State::Asking;
  reschedule();
  if (out_.askRetry) out_.askRetry();
}

void BankReceive::answerRetry(int answer) {
  if (state_ != State::Asking) return;
  // Answer 1 sends the same slot again; any other answer leaves the receive Stalled, still running
  // but with no deadline.
  if (answer == 1) {
    state_ = State::Waiting;
    send(next_.first, next_.second);
  } else {
    state_ = State::Stalled;
  }
  reschedule();
}

void BankReceive::outputStopped(const std::string& reason) {
  if (!running()) return;
  if (state_ == State::Asking && out_.withdrawRetry) out_.withdrawRetry();
  // Withdrawn first: the withdrawal tells whether the request had gone out
  // after all, and one withdrawn before it went out is never answered.
  if (out_.withdraw) out_.withdraw();
  // Only a request known to have gone out is kept as left open; outstanding still reads the old
  // state here.
  leftOpen_ = requestGoneOut_ ? outstanding() : std::nullopt;
  state_ = State::Ended;
  reschedule();
  stopAwaiting();
  const int total = kind_ == K::AllBanks ? 3 * ProgramsPerBank : ProgramsPerBank;
  if (out_.status)
    out_.status(Transfer::stoppedAfter(static_cast<size_t>(received_), static_cast<size_t>(total), reason));
}

void BankReceive::close() {
  if (state_ == State::Closed) return;
  const bool wasDone = state_ == State::Done;
  // Read before the state changes: a running receive leaves its current request open, an ended one
  // keeps its earlier value, and a done one leaves none.
  leftOpen_ = outstanding();
  if (running()) stopAwaiting();
  state_ = State::Closed;
  if (!wasDone) reschedule();
}
