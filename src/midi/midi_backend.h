#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The narrow layer under the MIDI port modules: enumerate the system's ports,
// open one per role, send bytes, deliver received packets. Three
// implementations: RtMidi on ALSA's sequencer, libjack on JACK, and an
// in-process loopback for tests.
//
// Received packets are delivered on the Qt event loop, never on the backend's
// own thread.

struct MidiPortInfo {
  std::string client;       // the backend's client name
  std::string port;         // the backend's port name
  std::string displayName;  // the name shown in the lists and saved in the settings
};

// How input reaches the event loop: as it arrives (Posted), or queued until
// poll() (Polled, for the port layer that polls every 100 ms).
enum class MidiDelivery { Posted, Polled };

enum class MidiRole {
  InstrumentIn,    // MIDI from the instrument
  ControllerIn,    // MIDI from a controller keyboard
  Out,             // MIDI to the instrument
  VirtualSource,   // our own source "Doruz V-Output Port", seen by other programs
  VirtualDest,     // our own destination "Doruz V-Input Port", seen by other programs
};

class MidiBackend {
 public:
  using PacketHandler = std::function<void(MidiRole role, std::vector<uint8_t> packet)>;

  virtual ~MidiBackend() = default;

  virtual bool available() const = 0;  // false: no MIDI system; everything stays closed
  virtual std::vector<MidiPortInfo> sources() = 0;       // inputs we can read (our own excluded)
  virtual std::vector<MidiPortInfo> destinations() = 0;  // outputs we can write (our own excluded)

  // Opens the port of `sources()`/`destinations()` at `index` for the role;
  // false when it cannot be opened. Opening a role again closes the old port.
  virtual bool open(MidiRole role, int index) = 0;
  virtual bool openVirtual(MidiRole role, const std::string& name) = 0;
  virtual void close(MidiRole role) = 0;
  virtual bool isOpen(MidiRole role) const = 0;

  // Hands bytes to the port of an output role (Out or VirtualSource) as they
  // are: one complete message, or a whole system-exclusive message. Does
  // nothing when the role is not open. A message longer than
  // maxMessageLength() is not handed on but counted as a send failure.
  virtual void send(MidiRole role, std::span<const uint8_t> bytes) = 0;

  // The longest message an output role's port carries whole. Some MIDI
  // systems lose a longer one without a word, so it is refused before it
  // goes (JACK's MIDI buffer: see JackBackend).
  static constexpr size_t NoMessageLimit = std::numeric_limits<size_t>::max();
  virtual size_t maxMessageLength(MidiRole) const { return NoMessageLimit; }

  // Delivers what has arrived since the last call, for backends that queue
  // their input instead of posting it (the polled port layer calls it every
  // 100 ms). Backends that deliver on their own do nothing here.
  virtual void poll() {}

  void setPacketHandler(PacketHandler handler) { handler_ = std::move(handler); }
  // Told what the user must learn that no call returns: the MIDI system went
  // away, input was lost.
  void setProblemHandler(std::function<void(const std::string&)> handler) { problemHandler_ = std::move(handler); }

  // How many sends to a role failed so far: refused by the MIDI system, or
  // too long for it. A transfer that must not go on after a lost message
  // compares it before and after a step.
  uint64_t sendFailures(MidiRole role) const { return sendFailures_[slot(role)]; }
  // Why the last failed send to a role failed; empty when none has.
  const std::string& lastSendFailure(MidiRole role) const { return lastSendFailure_[slot(role)]; }

 protected:
  static constexpr size_t RoleCount = 5;
  static size_t slot(MidiRole role) { return static_cast<size_t>(role); }
  // The roles whose port receives: our inputs and the virtual destination.
  static bool isInputRole(MidiRole role) {
    return role == MidiRole::InstrumentIn || role == MidiRole::ControllerIn || role == MidiRole::VirtualDest;
  }

  void deliver(MidiRole role, std::vector<uint8_t> packet) {
    if (handler_) handler_(role, std::move(packet));
  }
  void reportProblem(const std::string& text) {
    if (problemHandler_) problemHandler_(text);
  }
  void noteSendFailure(MidiRole role, std::string reason) {
    ++sendFailures_[slot(role)];
    lastSendFailure_[slot(role)] = std::move(reason);
  }
  // For the start of send(): a message longer than the role can carry is
  // counted as a failed send, with the reason. True when it was refused.
  bool refuseTooLong(MidiRole role, std::span<const uint8_t> bytes) {
    const size_t limit = maxMessageLength(role);
    if (bytes.size() <= limit) return false;
    noteSendFailure(role, "A message of " + std::to_string(bytes.size()) +
                              " bytes was not sent: the MIDI output carries at most " + std::to_string(limit) +
                              " bytes in one message.");
    return true;
  }

 private:
  PacketHandler handler_;
  std::function<void(const std::string&)> problemHandler_;
  std::array<uint64_t, RoleCount> sendFailures_{};  // by role
  std::array<std::string, RoleCount> lastSendFailure_{};
};
