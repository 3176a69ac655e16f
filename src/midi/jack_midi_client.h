#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <jack/types.h>

#include "core/midi/framed_ring.h"
#include "core/midi/wire_placement.h"
#include "midi/event_loop_wake.h"

// What a message asks of the wire besides its bytes.
struct JackSendMark {
  uint32_t spacingUs = 0;  // at least this long after the message before it
  uint32_t transfer = 0;   // the transfer it belongs to; 0: none
};

// One JACK client whose MIDI ports are all made before it starts and kept
// until it has stopped. libjack keeps a client's port list without a lock
// and walks it on its notification thread after every graph change, so a
// port registered or unregistered on a running client can be pulled from
// under that walk. Devices are chosen by connecting and disconnecting only.
//
// Nothing here waits for JACK. The process callback takes no lock, allocates
// nothing and asks libjack only for room that is there: what arrives is
// copied into one queue for the thread that owns the client, and what is
// sent waits in one queue per output port until its cycle. It wakes the
// owner's event loop when input arrived, when a cycle made room that a
// sender waits for, when a port it was asked to watch has sent everything,
// and when the server went away. Everything else runs on the owner's thread.
//
// Each message leaves at the first frame its cycle allows, and no closer to
// the message before it than the spacing it was handed over with (the rest
// the instrument needs after a system-exclusive message), counted from where
// that message went out (WirePlacement). So a cycle that runs late strikes
// only the messages that waited for it.
//
// What a transfer handed over can be withdrawn: its messages still queued
// are dropped by the next cycle instead of sent. The cycle notes of every
// message it takes whether it went out, so the owner learns which were
// dropped (takeDropped): a message has gone out only when it really did.
class JackMidiClient {
 public:
  struct PortSpec {
    std::string name;
    bool input;
  };
  // One message received.
  struct Event {
    size_t port;          // index into the ports the client was opened with
    uint32_t connection;  // the port's connection number when it arrived
    bool afterGap;        // input of this port was lost just before it
    std::vector<uint8_t> bytes;
  };
  enum class SendResult { Queued, NoRoom, TooLong, Stopped };

  static constexpr size_t MaxPorts = 8;
  // Received MIDI waits here until the event loop takes it: several minutes
  // of a 5-pin cable, and far more than the largest bank dump.
  static constexpr size_t DefaultInputQueueBytes = size_t{1} << 20;
  // What libjack's MIDI buffer keeps of itself for its header and one
  // event's, as measured on jackd2: a port of a 32,768-byte buffer carries
  // at most 32,720 bytes in one message.
  static constexpr size_t MidiBufferOverhead = 48;

  // Makes the client, registers every port and starts it; nullptr with
  // `error` telling why when there is no server or it refuses the client.
  static std::unique_ptr<JackMidiClient> open(const std::string& clientName, const std::vector<PortSpec>& ports,
                                              std::string* error, size_t inputQueueBytes = DefaultInputQueueBytes);
  ~JackMidiClient();
  JackMidiClient(const JackMidiClient&) = delete;
  JackMidiClient& operator=(const JackMidiClient&) = delete;

  // The name the server gave the client ("Corvanta-01" when a "Corvanta" is
  // there already) and a port's full name, "client:port".
  const std::string& name() const { return name_; }
  std::string portName(size_t port) const;
  // False from the moment the server went away.
  bool running() const { return !stopped_.load(std::memory_order_acquire); }
  // Process cycles that have ended so far, and when the last one did (the
  // steady clock's milliseconds; when the client started, before any).
  uint64_t cycles() const { return cycles_.load(std::memory_order_acquire); }
  int64_t lastCycleMs() const { return lastCycleMs_.load(std::memory_order_acquire); }
  // How long one period of the server lasts now: its frames at its sample
  // rate, in microseconds. JACK offers periods from well under a millisecond
  // to seconds (8,192 frames at 4 kHz: 2 s), and may change it while it runs.
  int64_t periodUs() const {
    return static_cast<int64_t>(periodFrames_.load(std::memory_order_relaxed) * 1e6 / sampleRate_);
  }
  // How long the server may go without a cycle before that means more than
  // its pace: `periods` of its periods, and at least `atLeastMs`.
  int64_t noCycleMs(int64_t atLeastMs, int periods) const {
    return std::max(atLeastMs, periods * periodUs() / 1000);
  }
  // With no cycle for this long the server stands still.
  static constexpr int64_t StillMs = 500;
  static constexpr int StillPeriods = 3;
  int64_t stillMs() const { return noCycleMs(StillMs, StillPeriods); }
  // When the server last ran again after standing still; 0: never.
  int64_t lastStillEndedMs() const { return lastStillEndedMs_.load(std::memory_order_acquire); }
  // The steady clock's milliseconds less the time the server stood still:
  // of each wait for a cycle, what went past stillMs(). Never goes back.
  int64_t runningMs() const;

  // The full names of every MIDI port on the graph that sends (outputs true)
  // or receives, ours included.
  std::vector<std::string> graphPorts(bool outputs) const;
  bool connect(const std::string& source, const std::string& destination);
  bool disconnect(const std::string& source, const std::string& destination);

  // Numbers the port's connection, with a number above all before: input
  // arriving from now on carries it, and output queued under an earlier one
  // is dropped by the cycle instead of sent.
  void setConnection(size_t port, uint32_t connection);
  // The output port sends nothing until released: while its graph changes.
  void hold(size_t port);
  // Ends the hold; with `afterGraphChange`, only once a graph change made
  // before this call is surely in effect (the second cycle from now).
  void release(size_t port, bool afterGraphChange);

  // The longest message an output port carries in one cycle.
  size_t maxMessageLength() const;
  // Whether the port's queue takes messages of these sizes now, all of them
  // (one longer than a cycle carries needs none: send refuses it). When it
  // does not, the next cycle that makes room wakes the owner.
  bool hasRoom(size_t port, std::span<const size_t> sizes) const;
  using Mark = JackSendMark;
  // Queues one message for the port under its present connection number;
  // `id`, when not 0, is the caller's name for it (takeDropped). Never
  // waits: NoRoom when the queue is full (see hasRoom).
  SendResult send(size_t port, std::span<const uint8_t> bytes, Mark mark = {}, uint64_t id = 0);
  // Messages queued for the port that no cycle has sent or dropped yet.
  uint64_t outputWaiting(size_t port) const;
  // The ids of the port's messages that a cycle dropped instead of sending
  // (queued under an earlier connection, withdrawn, or too long for any
  // cycle) since the last call, in the order they were queued. Every message
  // no longer waiting and never told here went out.
  std::vector<uint64_t> takeDropped(size_t port);
  // Wakes the owner once at most `count` messages wait for the port (at
  // once when that is so already).
  void wakeWhenWaiting(size_t port, uint64_t count);
  // Wakes the owner once everything queued for the port has gone out in a
  // cycle that has ended.
  void wakeWhenSent(size_t port);
  // The transfer's messages still queued on any port are dropped, not sent.
  // The last WithdrawnKept transfers withdrawn are remembered.
  void withdraw(uint32_t transfer);
  static constexpr size_t WithdrawnKept = 8;

  // Everything received since the last call, in order of arrival.
  std::vector<Event> takeInput();
  // Events dropped because the owner did not take them in time.
  uint64_t inputLost() const { return inputLost_.load(std::memory_order_relaxed); }

  // Called on the event loop of the thread that opened the client after any
  // of the wakes above.
  void onWake(std::function<void()> wake) { wake_ = std::move(wake); }
  // Once the server has gone: closes our side of the client. libjack frees
  // every client of a server that went away as soon as this process opens
  // a client on another, so none may be left open by then; it is done as
  // soon as the event loop learns of it, before `wake`.
  void closeIfServerGone();

 private:
  // Put before each queued message.
  struct OutputHeader {
    uint32_t connection;
    Mark mark;
  };
  // Put before each received event.
  struct InputHeader {
    uint32_t connection;
    uint8_t port;
    bool afterGap;
  };
  struct Port {
    jack_port_t* handle = nullptr;
    bool input = false;
    std::unique_ptr<FramedRing<OutputHeader>> out;  // output ports only
    std::atomic<uint32_t> connection{0};
    std::atomic<uint64_t> firstCycle{0};  // writes nothing before this cycle
    std::atomic<bool> wakeWhenEmpty{false};
    std::atomic<uint64_t> wakeAtTaken{0};  // wake once `taken` reaches it; 0: nobody waits
    std::atomic<uint64_t> taken{0};    // messages the cycle sent or dropped
    // Whether each message the cycle took went out, by its number in the
    // port's queue (1 for the first) modulo the size: written before `taken`
    // counts it. One more than the queue ever holds, so the owner has read a
    // message's note before the queue takes the message that reuses it.
    std::unique_ptr<std::atomic<bool>[]> wentOut;
    size_t wentOutSize = 0;
    uint64_t queued = 0;  // messages send() queued; the owner's
    // The owner's: the ids of the messages queued whose note it has not
    // read, in order; how many it has read; the ids of those dropped, until
    // taken.
    std::deque<uint64_t> ids;
    uint64_t noted = 0;
    std::vector<uint64_t> dropped;
    // The process thread's own: where the last message went out, and input
    // lost since the last event queued.
    std::optional<int64_t> lastFrame;  // as Cycle::firstFrame counts
    bool inputGap = false;
  };
  // One cycle as the process callback sees it.
  struct Cycle {
    uint64_t number;
    jack_nframes_t frames;
    int64_t firstFrame;  // JACK's frame time, on a count that never wraps
  };

  JackMidiClient() = default;
  static int process(jack_nframes_t frames, void* self);
  static int periodChanged(jack_nframes_t frames, void* self);
  static void serverGone(jack_status_t code, const char* reason, void* self);
  void readInput(size_t port, void* buffer, bool& arrived);
  // The process thread's, at the end of each cycle.
  void noteCycleTime(int64_t now);
  void writeOutput(Port& port, void* buffer, const Cycle& cycle, bool& wake);
  // The cycle's: the message at the front of the port's queue is taken,
  // sent or not.
  static void took(Port& port, bool wentOut);
  // The owner's: reads the notes of the messages taken since it last did.
  static void readNotes(Port& port);
  bool withdrawn(uint32_t transfer) const;
  void woken();

  jack_client_t* client_ = nullptr;
  std::string name_;
  std::array<Port, MaxPorts> ports_;
  size_t portCount_ = 0;
  std::vector<std::string> portNames_;
  std::unique_ptr<FramedRing<InputHeader>> in_;
  std::unique_ptr<EventLoopWake> wakeSignal_;
  std::function<void()> wake_;
  size_t typeBufferSize_ = 0;
  double sampleRate_ = 48000;
  // The process thread's: JACK's frame time, never wrapping.
  WirePlacement::FrameCount frameCount_;
  std::array<std::atomic<uint32_t>, WithdrawnKept> withdrawn_{};
  size_t nextWithdrawn_ = 0;  // the owner's
  std::atomic<size_t> maxEvent_{0};
  // Told by libjack's notification thread, which may not read what the
  // owner wrote after opening the client (the sample rate).
  std::atomic<jack_nframes_t> periodFrames_{0};
  std::atomic<uint64_t> cycles_{0};
  // The cycle times, written by the process thread alone. The version is odd
  // while it writes them, so a reader that wants two of them together reads
  // them again when it changed (sequentially consistent throughout, so the
  // reader's loads cannot pass the version's).
  std::atomic<uint64_t> timesVersion_{0};
  std::atomic<int64_t> lastCycleMs_{0};
  std::atomic<int64_t> lastStillEndedMs_{0};
  std::atomic<int64_t> stoodStillMs_{0};
  std::atomic<uint64_t> inputLost_{0};
  // Asked for by the owner, looked at by every cycle that frees room; both
  // sides order their store before their load (a sequentially consistent
  // fence), or each could miss the other's.
  mutable std::atomic<bool> wantRoom_{false};
  std::atomic<bool> stopped_{false};
};
