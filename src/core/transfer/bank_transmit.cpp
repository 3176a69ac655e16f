#include "core/transfer/bank_transmit.h"

#include <cstdio>

#include "core/sysex/ziz_midi_module.h"

namespace K = BankTransferKind;

namespace {

constexpr int BankSlots = 128;

// "001" .. "128".
std::string threeDigits(int n) {
  char text[12];
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

}  // namespace

BankTransmit::BankTransmit(Output output, Transfer::Clock clock) : out_(std::move(output)), clock_(std::move(clock)) {}

void BankTransmit::setPacing(int ms) {
  pacingMs_ = ms;
  reschedule();
}

void BankTransmit::start(int kind, std::vector<Message> queue) {
  if (state_ == State::Closed || running()) return;
  started_ = true;
  kind_ = kind;
  queue_ = std::move(queue);
  handed_ = 0;
  gone_ = 0;
  // A report still to come from an earlier Start is not this one's.
  alive_ = std::make_shared<int>(0);
  if (out_.status) out_.status("Check MIDI Communication");
  if (out_.progress) out_.progress(0, static_cast<int>(queue_.size()) + 1);
  if (out_.startEnabled) out_.startEnabled(false);
  state_ = K::valid(kind) ? State::Pacing : State::Idle;
  pacingFrom_ = clock_();
  reschedule();
}

bool BankTransmit::pacingNext() const {
  if (!running()) return false;
  // The next dump, while few enough are on their way; the end, once all have gone.
  if (handed_ < queue_.size()) return handed_ - gone_ < OnTheirWayAtMost;
  return gone_ == handed_;
}

std::optional<int64_t> BankTransmit::deadline() const {
  if (pacingNext()) return pacingFrom_ + pacingMs_;
  return std::nullopt;
}

void BankTransmit::reschedule() {
  if (out_.wakeAt) out_.wakeAt(deadline());
}

void BankTransmit::advance() { step(); }

void BankTransmit::step() {
  while (pacingNext() && clock_() >= pacingFrom_ + pacingMs_) {
    if (handed_ == queue_.size()) {
      finish();
      return;
    }
    handOver();
  }
  if (running()) state_ = handed_ > gone_ ? State::OnWire : State::Pacing;
  reschedule();
}

void BankTransmit::handOver() {
  const size_t position = handed_++;
  pacingFrom_ = clock_();
  state_ = State::OnWire;
  std::weak_ptr<int> alive = alive_;
  if (out_.send) {
    // An output that sends at once reports before send returns.
    out_.send(queue_[position], [this, alive](bool sent) {
      if (!alive.expired()) onWire(sent);
    });
  } else {
    onWire(true);
  }
}

void BankTransmit::onWire(bool sent) {
  // Reports come in the order the dumps were handed over: this one is the
  // oldest on its way. After Close, one that left still counts: the
  // instrument has it, and the bank table takes it back.
  const bool closing = state_ == State::Closed && countsAfterClose_;
  if ((!running() && !closing) || gone_ >= handed_) return;
  if (!sent) {
    if (closing) return;  // withdrawn by the Close
    stop();
    // The dump handed over behind it does not go on its own either.
    if (out_.withdraw) out_.withdraw();
    return;
  }
  // A program dump is named by its own bank and slot (a phantom bank skips
  // its empty slots, so positions and slots part); anything else by its
  // position: one bank counts 001..128, all banks switch the letter every 128.
  const int p = static_cast<int>(gone_);
  int bank = kind_ == K::AllBanks ? p / BankSlots : kind_ - 1;
  int slot = kind_ == K::AllBanks ? p % BankSlots : p;
  const auto dump = ZIZ_MIDI_Module::parseProgramDump(queue_[gone_]);
  if (dump && dump.value->bank <= 2 && dump.value->slot < BankSlots) {
    bank = dump.value->bank;
    slot = dump.value->slot;
    if (out_.sentProgram) out_.sentProgram(bank, slot, dump.value->data);
  }
  if (slot < BankSlots && bank <= K::lastBank(kind_)) {
    const std::string name = out_.programName ? out_.programName(bank, slot) : std::string();
    if (out_.status) out_.status("Transmiting Program: " + K::letter(bank) + threeDigits(slot + 1) + " " + name);
    if (out_.bankList) out_.bankList(bank, slot);
  }
  ++gone_;
  if (out_.progress) out_.progress(p + 1, static_cast<int>(queue_.size()) + 1);
  step();
}

void BankTransmit::stop() {
  // A refused dump is not what the instrument holds: it is not handed back,
  // and nothing after it goes out on its own.
  state_ = State::Stopped;
  reschedule();
  if (out_.startEnabled) out_.startEnabled(true);
  if (out_.status)
    out_.status("Transmit stopped after " + std::to_string(gone_) + " of " + std::to_string(queue_.size()) +
                " programs");
}

void BankTransmit::outputStopped(const std::string& reason) {
  if (!running()) return;
  stop();
  if (out_.withdraw) out_.withdraw();
  if (out_.status) out_.status(Transfer::stoppedAfter(gone_, queue_.size(), reason));
}

void BankTransmit::finish() {
  state_ = State::Done;
  reschedule();
  if (out_.startEnabled) out_.startEnabled(true);
  if (out_.status)
    out_.status(kind_ == K::AllBanks ? "Program Banks A-B-C Sent!" : "Program Bank " + K::letter(kind_ - 1) + " Sent!");
  if (out_.progress) out_.progress(0, static_cast<int>(queue_.size()) + 1);
}

void BankTransmit::close() {
  if (state_ == State::Closed) return;
  countsAfterClose_ = running();
  state_ = State::Closed;
  reschedule();
  // Nothing of a closed transmit goes out afterwards, unseen by the bank
  // table: the dumps on their way are withdrawn, and those that left before
  // are told as sent first.
  if (countsAfterClose_ && out_.withdraw) out_.withdraw();
}
