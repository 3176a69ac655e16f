#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/transfer/bank_transfer_kind.h"

// One bank transmit: sends the queued program dumps one at a time. The next
// dump is taken only when the previous one has reached the wire and the
// pacing delay has passed after that, so the progress and the status name
// what was really sent. Nothing comes back from the instrument.
//
// Each queued dump carries its own bank and slot: once it has left, the
// program it carried is handed back (the bank table keeps what the
// instrument holds) and the status names it by that bank and slot.
class BankTransmit {
 public:
  enum class State {
    Ready,    // open, nothing sent
    Pacing,   // waiting for the pacing delay before the next dump
    OnWire,   // a dump was handed to the output; waiting until it is out
    Idle,     // started with a kind that names no bank: nothing to do but close
    Done,     // every dump sent
    Stopped,  // the output refused a dump: nothing more is sent until Start
    Closed,   // the window closed
  };
  using Message = std::vector<uint8_t>;

  struct Output {
    // Sends one dump and calls onWire once it has left for the instrument
    // (possibly before send returns), with false when the output refused it.
    std::function<void(const Message& dump, std::function<void(bool sent)> onWire)> send;
    std::function<void(const std::string& text)> status;
    std::function<void(int value, int maximum)> progress;
    std::function<void(int bank, int slot, const std::vector<uint8_t>& data)> sentProgram;  // 256 bytes
    std::function<void(int bank, int slot)> bankList;         // the slot's rows in the bank lists
    // The slot's name as the bank lists show it, in UTF-8 like every status text.
    std::function<std::string(int bank, int slot)> programName;
    std::function<void(bool enabled)> startEnabled;
    // What was handed over and has not gone out never goes: the MIDI system
    // ended the transmit.
    std::function<void()> withdraw;
    Transfer::WakeAt wakeAt;
  };

  BankTransmit(Output output, Transfer::Clock clock);

  // The wait after each dump has left; takes effect at once, also mid-transfer.
  void setPacing(int ms);
  int pacing() const { return pacingMs_; }

  // Start: sends the queue from its first item, whatever was sent before.
  void start(int kind, std::vector<Message> queue);
  void advance();
  // Nothing sent reaches the instrument any more (the MIDI system went away
  // or stopped running): the dump on its way is withdrawn, nothing more is
  // sent until Start, and the status line gives what went and the reason.
  void outputStopped(const std::string& reason);
  void close();

  State state() const { return state_; }
  // From Start until the window closes: a program dump heard meanwhile is
  // not the instrument answering (it sends nothing during a transmit).
  bool started() const { return started_ && state_ != State::Closed; }
  // Dumps that have gone out since Start.
  size_t sent() const { return next_; }

 private:
  void onWire(bool sent);
  void stop();
  void finish();
  std::optional<int64_t> deadline() const;
  void reschedule();

  Output out_;
  Transfer::Clock clock_;
  State state_ = State::Ready;
  bool started_ = false;
  int kind_ = BankTransferKind::None;
  std::vector<Message> queue_;
  size_t next_ = 0;  // position of the next dump to send
  int pacingMs_ = Transfer::pacingMs(1);
  int64_t pacingFrom_ = 0;
  // A dump's wire report may come after the window closed and this object
  // is gone: the report holds only a weak reference to this token.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
