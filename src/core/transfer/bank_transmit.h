#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/transfer/bank_transfer_kind.h"

// One bank transmit: sends the queued program dumps one at a time, each
// handed to the output the pacing delay after the one before. The progress
// and the status follow the wire: a dump counts once it has gone out, not
// when it was handed over. An output that sends a cycle at a time (JACK)
// holds a dump for up to a cycle and keeps the pacing on the wire itself, so
// the next dump is handed over while the one before still waits there: at
// most one dump waits behind the one on its way, so a cycle longer than the
// pacing still carries as many dumps as the pacing allows, and little is
// left to withdraw when the transmit ends. Nothing comes back from the
// instrument.
//
// Each queued dump carries its own bank and slot: once it has left, the
// program it carried is handed back (the bank table keeps what the
// instrument holds) and the status names it by that bank and slot.
class BankTransmit {
 public:
  enum class State {
    Ready,    // open, nothing sent
    Pacing,   // nothing on its way; waiting for the pacing delay before the next dump
    OnWire,   // a dump is on its way out (and the next may wait for the pacing delay)
    Idle,     // started with a kind that names no bank: nothing to do but close
    Done,     // every dump sent
    Stopped,  // the output refused or dropped a dump: nothing more is sent until Start
    Closed,   // the window closed
  };
  using Message = std::vector<uint8_t>;

  struct Output {
    // Sends one dump and calls onWire once it has left for the instrument
    // (possibly before send returns), with false when the output refused or
    // dropped it. Dumps are told in the order they were sent.
    std::function<void(const Message& dump, std::function<void(bool sent)> onWire)> send;
    std::function<void(const std::string& text)> status;
    std::function<void(int value, int maximum)> progress;
    std::function<void(int bank, int slot, const std::vector<uint8_t>& data)> sentProgram;  // 256 bytes
    std::function<void(int bank, int slot)> bankList;         // the slot's rows in the bank lists
    // The slot's name as the bank lists show it, in UTF-8 like every status text.
    std::function<std::string(int bank, int slot)> programName;
    std::function<void(bool enabled)> startEnabled;
    // What was handed over and has not gone out never goes: the MIDI system
    // ended the transmit, or a dump before it did not go.
    std::function<void()> withdraw;
    Transfer::WakeAt wakeAt;
  };

  BankTransmit(Output output, Transfer::Clock clock);

  // How many dumps may be on their way at once: the one the output holds and
  // the next, waiting behind it.
  static constexpr size_t OnTheirWayAtMost = 2;

  // The wait between two dumps (handed over, and so on the wire); takes
  // effect at once, also mid-transfer.
  void setPacing(int ms);
  int pacing() const { return pacingMs_; }

  // Start: sends the queue from its first item, whatever was sent before.
  void start(int kind, std::vector<Message> queue);
  void advance();
  // Nothing sent reaches the instrument any more (the MIDI system went away
  // or stopped running): the dumps on their way are withdrawn, nothing more
  // is sent until Start, and the status line gives what went and the reason.
  void outputStopped(const std::string& reason);
  // The window closed: the dumps on their way are withdrawn, and nothing
  // more is sent. A dump reported gone afterwards (it left before the Close)
  // still counts, names its program and goes back to the bank table.
  void close();

  State state() const { return state_; }
  // Started and neither ended nor stopped: dumps are on their way or to come.
  bool running() const { return state_ == State::Pacing || state_ == State::OnWire; }
  // From Start until the window closes: a program dump heard meanwhile is
  // not the instrument answering (it sends nothing during a transmit).
  bool started() const { return started_ && state_ != State::Closed; }
  // Dumps that have gone out since Start.
  size_t sent() const { return gone_; }

 private:
  // Hands the next dump over, or finishes, when its time has come; then
  // says what the transmit waits for.
  void step();
  // Whether the next step waits only for the pacing delay.
  bool pacingNext() const;
  void handOver();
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
  size_t handed_ = 0;  // dumps handed to the output since Start
  size_t gone_ = 0;    // of those, the ones that have gone out
  int pacingMs_ = Transfer::pacingMs(1);
  int64_t pacingFrom_ = 0;  // when the last dump was handed over (or Start)
  bool countsAfterClose_ = false;  // closed while dumps were on their way
  // A dump's wire report may come after the window closed and this object
  // is gone, or after a Start that began again: the report holds only a
  // weak reference to the token of the Start it belongs to.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
