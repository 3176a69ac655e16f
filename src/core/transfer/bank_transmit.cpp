#include "core/transfer/bank_transmit.h"

#include <cstdio>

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
  if (state_ == State::Closed || state_ == State::Pacing || state_ == State::OnWire) return;
  started_ = true;
  kind_ = kind;
  queue_ = std::move(queue);
  next_ = 0;
  if (out_.status) out_.status("Check MIDI Communication");
  if (out_.progress) out_.progress(0, static_cast<int>(queue_.size()) + 1);
  if (out_.startEnabled) out_.startEnabled(false);
  state_ = K::valid(kind) ? State::Pacing : State::Idle;
  pacingFrom_ = clock_();
  reschedule();
}

std::optional<int64_t> BankTransmit::deadline() const {
  if (state_ == State::Pacing) return pacingFrom_ + pacingMs_;
  return std::nullopt;
}

void BankTransmit::reschedule() {
  if (out_.wakeAt) out_.wakeAt(deadline());
}

void BankTransmit::advance() {
  const auto due = deadline();
  if (!due || clock_() < *due) {
    reschedule();
    return;
  }
  if (next_ >= queue_.size()) {
    finish();
    return;
  }
  state_ = State::OnWire;
  reschedule();
  std::weak_ptr<int> alive = alive_;
  if (out_.send) {
    out_.send(queue_[next_], [this, alive] {
      if (!alive.expired()) onWire();
    });
  } else {
    onWire();
  }
}

void BankTransmit::onWire() {
  if (state_ != State::OnWire) return;
  // Named by position: one bank counts 001..128; all banks switch the letter
  // every 128 dumps.
  const int p = static_cast<int>(next_);
  const int bank = kind_ == K::AllBanks ? p / BankSlots : kind_ - 1;
  const int slot = kind_ == K::AllBanks ? p % BankSlots : p;
  if (slot < BankSlots && bank <= K::lastBank(kind_)) {
    const std::string name = out_.programName ? out_.programName(bank, slot) : std::string();
    if (out_.status) out_.status("Transmiting Program: " + K::letter(bank) + threeDigits(slot + 1) + " " + name);
    if (out_.bankList) out_.bankList(bank, slot);
  }
  ++next_;
  if (out_.progress) out_.progress(p + 1, static_cast<int>(queue_.size()) + 1);
  state_ = State::Pacing;
  pacingFrom_ = clock_();
  reschedule();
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
  state_ = State::Closed;
  reschedule();
}
