#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

// The narrow layer under the MIDI port modules: enumerate the system's ports,
// open one per role, send bytes, deliver received packets. Three
// implementations: RtMidi on ALSA's sequencer, libjack on JACK, and an
// in-process loopback for tests.
//
// Everything a backend tells its owner (received packets, problems, room for
// waiting output) reaches it on the Qt event loop, never on the MIDI
// system's own thread, and never from inside a call the owner made: a
// handler may open a window, run a nested event loop and even end the
// program (a quit from inside a message box), so nothing of the backend may
// be running below it.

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

// What a message asks of the wire besides its bytes. A backend that places
// messages on a timeline of its own (JACK's frames) keeps the spacing there
// too; the others leave it to the sender.
struct MidiSendMark {
  uint32_t spacingUs = 0;  // at least this long after the message before it on the port
  uint32_t transfer = 0;   // the transfer it belongs to (withdraw); 0: none
};

class MidiBackend {
 public:
  using PacketHandler = std::function<void(MidiRole role, std::vector<uint8_t> packet)>;
  // Something the user must learn that no call returns. `stopsOutput`: from
  // now on nothing sent reaches the instrument (the MIDI system went away or
  // stopped running), so whatever transfer runs must end.
  using ProblemHandler = std::function<void(const std::string& text, bool stopsOutput)>;

  MidiBackend();
  virtual ~MidiBackend();
  MidiBackend(const MidiBackend&) = delete;
  // Takes another's state (tests start a loopback afresh so); the backend
  // stays itself for what was posted for it.
  MidiBackend& operator=(const MidiBackend& other);

  virtual bool available() const = 0;  // false: no MIDI system; everything stays closed
  // Why available() is false, and what the user can do about it.
  virtual std::string unavailableReason() const { return {}; }
  // Why nothing sent reaches the instrument now although the output may be
  // open (the MIDI system stopped or stalled), with what to do; empty when
  // nothing stands in the way.
  virtual std::string outputTrouble() const { return {}; }

  virtual std::vector<MidiPortInfo> sources() = 0;       // inputs we can read (our own excluded)
  virtual std::vector<MidiPortInfo> destinations() = 0;  // outputs we can write (our own excluded)

  // Opens the port of `sources()`/`destinations()` at `index` for the role,
  // in place of the role's earlier port; false when it cannot be opened, and
  // then the earlier port stays as it was when the new one is gone
  // (openFailure() says why).
  virtual bool open(MidiRole role, int index) = 0;
  virtual bool openVirtual(MidiRole role, const std::string& name) = 0;
  virtual void close(MidiRole role) = 0;
  virtual bool isOpen(MidiRole role) const = 0;
  // Why the last open failed, with what to do; empty after one that worked.
  const std::string& openFailure() const { return openFailure_; }

  using Mark = MidiSendMark;

  // Hands bytes to the port of an output role (Out or VirtualSource) as they
  // are: one complete message, or a whole system-exclusive message. Does
  // nothing when the role is not open. A message longer than
  // maxMessageLength() is not handed on but counted as a send failure.
  void send(MidiRole role, std::span<const uint8_t> bytes, Mark mark = {}) {
    ++handedOver_[slot(role)];
    write(role, bytes, mark);
  }
  // How many messages were handed to a role so far; those not waiting() have
  // gone out (or were refused, which sendFailures() counts).
  uint64_t handedOver(MidiRole role) const { return handedOver_[slot(role)]; }

  // Whether an output role takes messages of these sizes now, all of them.
  // A backend that holds its output in a queue of its own says no while the
  // queue is full, and calls the output handler once it has room again; the
  // sender keeps its messages meanwhile. Backends that never hold back say yes.
  virtual bool hasRoom(MidiRole, std::span<const size_t>) { return true; }
  // Messages handed to an output role that have not gone out yet: those a
  // backend with a queue of its own still holds, whether or not the role is
  // open now. A backend that sends at once holds none.
  virtual uint64_t waiting(MidiRole) const { return 0; }
  // The messages to an output role that the backend let go of without
  // sending them, since the last call, each by its handedOver() count right
  // after it was handed over, in that order: held for a device the role was
  // connected to before another was chosen, or withdrawn. A message neither
  // waiting nor told here went out (or was refused: see sendFailures()).
  // Ask after waiting(): then every message it no longer counts is told.
  virtual std::vector<uint64_t> takeDropped(MidiRole) { return {}; }
  // Calls the output handler once at most `count` messages wait for the role.
  virtual void wakeWhenWaiting(MidiRole, uint64_t) {}
  // What a transfer handed over and has not gone out yet never goes.
  virtual void withdraw(uint32_t) {}
  // While on, the backend watches that the MIDI system keeps running even
  // with no output waiting, and tells a stall as it does for waiting output:
  // someone waits for the instrument's answer, and would take a stalled
  // system for an instrument that does not answer.
  virtual void awaitInput(bool) {}
  // Whether the MIDI system stands still now (a stall may be about to be
  // told), or stood still at some time in the last `withinMs`: an answer
  // missing then says nothing of the instrument, which has not had its time.
  virtual bool quiet(int64_t /*withinMs*/) const { return false; }
  // Milliseconds on a clock that stands while the MIDI system stands still:
  // the time a request and its answer have had to travel. A stalled system
  // holds them and does not lose them, so an answer's no-answer time counts
  // on this clock. Systems that never stand still run it with the steady
  // clock.
  virtual int64_t runningMs() const;
  // How long the MIDI system itself may hold a request to the instrument and
  // its answer, on top of the time the instrument takes: an answer is not
  // missing before that has passed too. Systems that pass messages on at
  // once hold them for no time.
  virtual int64_t carryMs() const { return 0; }
  // Told, after the present call, when output that waited may go on: the
  // backend has room again, or messages it held have gone out.
  void setOutputHandler(std::function<void()> handler) { outputHandler_ = std::move(handler); }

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
  // Told when some of a role's input was lost just before the next packet,
  // so that nothing is joined across the gap.
  void setGapHandler(std::function<void(MidiRole)> handler) { gapHandler_ = std::move(handler); }
  void setProblemHandler(ProblemHandler handler) { problemHandler_ = std::move(handler); }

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

  virtual void write(MidiRole role, std::span<const uint8_t> bytes, Mark mark) = 0;

  // What arrived on one input, in order.
  struct Arrival {
    MidiRole role;
    bool afterGap;        // some of the role's input was lost just before this
    uint32_t connection;  // the backend's own mark of the port's connection
    std::vector<uint8_t> bytes;
  };
  // Hands each arrival that the backend still accepts to the handlers in
  // order, and stops as soon as one of them has ended this backend.
  void deliverAll(std::vector<Arrival> arrivals);
  // Whether an arrival is still wanted when its turn comes: a handler may
  // have closed or reopened its port meanwhile.
  virtual bool accepts(const Arrival&) const { return true; }
  // Runs `work` on the event loop once the present call has returned, unless
  // this backend has ended by then. Safe from any thread.
  void post(std::function<void()> work) const;
  // Told to the owner after the present call has returned; the same text
  // again while the user is still being told of it is left out.
  void reportProblem(std::string text, bool stopsOutput = false) const;
  // Output that waited may go on (room, or held messages gone); told after
  // the present call.
  void outputMoved() const;
  void failOpen(std::string reason) { openFailure_ = std::move(reason); }

  void noteSendFailure(MidiRole role, std::string reason, uint64_t messages = 1) {
    sendFailures_[slot(role)] += messages;
    lastSendFailure_[slot(role)] = std::move(reason);
  }
  // For the start of send(): a message longer than the role can carry is
  // counted as a failed send, with the reason. True when it was refused.
  bool refuseTooLong(MidiRole role, std::span<const uint8_t> bytes);

 private:
  PacketHandler handler_;
  std::function<void(MidiRole)> gapHandler_;
  ProblemHandler problemHandler_;
  std::function<void()> outputHandler_;
  std::string openFailure_;
  mutable std::set<std::string> beingTold_;  // problems posted and not yet seen off
  std::array<uint64_t, RoleCount> handedOver_{};  // by role
  std::array<uint64_t, RoleCount> sendFailures_{};  // by role
  std::array<std::string, RoleCount> lastSendFailure_{};
  // Lives exactly as long as the backend: work posted for later, and a loop
  // of handlers, look at it before they go on.
  std::shared_ptr<const int> lifetime_;
};
