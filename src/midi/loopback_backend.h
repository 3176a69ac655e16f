#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "midi/midi_backend.h"

// An in-process MIDI backend for tests and benchmarks: a fixed list of ports,
// every send recorded with its role and time, and received packets injected
// exactly as given (split system exclusive, several messages in one packet,
// real-time bytes anywhere). Injected packets are delivered at once on the
// calling thread, which in tests is the event loop's.
class LoopbackBackend : public MidiBackend {
 public:
  struct Sent {
    MidiRole role;
    std::vector<uint8_t> bytes;
    int64_t timeMs;
    Mark mark;
    uint64_t handedAs = 0;  // handedOver() once it was handed over
  };

  LoopbackBackend();

  bool available() const override { return available_; }
  std::vector<MidiPortInfo> sources() override { return sources_; }
  std::vector<MidiPortInfo> destinations() override { return destinations_; }
  bool open(MidiRole role, int index) override;
  bool openVirtual(MidiRole role, const std::string& name) override;
  void close(MidiRole role) override;
  bool isOpen(MidiRole role) const override;
  size_t maxMessageLength(MidiRole) const override { return maxMessageLength_; }
  bool hasRoom(MidiRole role, std::span<const size_t> sizes) override;
  uint64_t waiting(MidiRole role) const override { return role == MidiRole::Out ? held_.size() : 0; }
  std::vector<uint64_t> takeDropped(MidiRole role) override;
  void wakeWhenWaiting(MidiRole role, uint64_t count) override;
  void withdraw(uint32_t transfer) override;
  bool quiet(int64_t withinMs) const override;
  int64_t runningMs() const override;
  std::string outputTrouble() const override { return outputTrouble_; }

  // Test controls.
  void setAvailable(bool available) { available_ = available; }
  void setSources(std::vector<MidiPortInfo> ports) { sources_ = std::move(ports); }
  void setDestinations(std::vector<MidiPortInfo> ports) { destinations_ = std::move(ports); }
  void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
  // While set, every send fails as a MIDI system's would: nothing is recorded.
  void setSendsFail(bool fail) { sendsFail_ = fail; }
  // What stands in the way of the output while set (a stalled MIDI system);
  // empty: nothing.
  void setOutputTrouble(std::string reason) { outputTrouble_ = std::move(reason); }
  // The longest message the outputs carry, as over a MIDI system with a limit.
  void setMaxMessageLength(size_t length) { maxMessageLength_ = length; }
  // How many more messages the output takes before it is full, as a MIDI
  // system with a queue of its own; the output handler hears of more room
  // (after the present call, as from a real MIDI system). Unlimited by default.
  void setRoom(size_t messages);
  // While set, messages to the output wait in a queue of the loopback's own,
  // as in a MIDI system that sends a cycle at a time, until released.
  void setHolding(bool holding) { holding_ = holding; }
  // The first `count` messages held go out (into sent()).
  void releaseHeld(size_t count);
  // The first `count` messages held go nowhere, as those a MIDI system held
  // for a device it is no longer connected to.
  void dropHeld(size_t count);
  const std::vector<Sent>& held() const { return held_; }
  // While set, the loopback stands still as a stalled MIDI system does
  // (quiet); cleared, it has just run again.
  void setStandingStill(bool still);
  // Opens the output, both inputs and the virtual ports on the first ports.
  void openAll();
  // Delivers one packet as received on an input role; after a gap, as the
  // first packet after input of the role was lost.
  void inject(MidiRole role, std::vector<uint8_t> packet);
  void injectAfterGap(MidiRole role, std::vector<uint8_t> packet);

  const std::vector<Sent>& sent() const { return sent_; }
  // The messages sent to one role, in order.
  std::vector<std::vector<uint8_t>> sentTo(MidiRole role) const;
  void clearSent() { sent_.clear(); }
  int openIndex(MidiRole role) const;

  // Called after each send, e.g. to let an emulated instrument answer.
  std::function<void(MidiRole role, std::span<const uint8_t> bytes)> onSend;

 protected:
  void write(MidiRole role, std::span<const uint8_t> bytes, Mark mark) override;

 private:
  static size_t roleSlot(MidiRole role) { return static_cast<size_t>(role); }
  int64_t now() const { return clock_ ? clock_() : 0; }
  // Wakes the owner when few enough messages are held now.
  void heldMoved();

  bool available_ = true;
  std::vector<MidiPortInfo> sources_;
  std::vector<MidiPortInfo> destinations_;
  std::array<int, 5> open_{};  // per role: -1 closed, -2 virtual, else port index
  std::function<int64_t()> clock_;
  std::vector<Sent> sent_;
  bool sendsFail_ = false;
  std::string outputTrouble_;
  size_t maxMessageLength_ = NoMessageLimit;
  size_t room_ = SIZE_MAX;
  bool holding_ = false;
  std::vector<Sent> held_;
  std::vector<uint64_t> dropped_;  // handedAs of the held messages dropped, until taken
  uint64_t wakeAtWaiting_ = UINT64_MAX;  // UINT64_MAX: nobody waits
  bool standingStill_ = false;
  std::optional<int64_t> stillEndedAt_;
  int64_t stillSince_ = 0;
  int64_t stoodStillMs_ = 0;  // standstills that have ended, in all
};
