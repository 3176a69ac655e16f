#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <jack/ringbuffer.h>
#include <jack/types.h>

class QSocketNotifier;

// One JACK client whose MIDI ports are all made before it starts and kept
// until it has stopped. libjack keeps a client's port list without a lock
// and walks it on its notification thread after every graph change, so a
// port registered or unregistered on a running client can be pulled from
// under that walk. Devices are chosen by connecting and disconnecting only.
//
// The process callback takes no lock and allocates nothing: what arrives is
// copied into one ring buffer for the thread that owns the client, and what
// is sent waits in one ring buffer per output port for the next cycles.
// Everything else runs on the owning thread.
class JackMidiClient {
 public:
  struct PortSpec {
    std::string name;
    bool input;
  };
  struct Event {
    size_t port;   // index into the ports the client was opened with
    uint32_t tag;  // the port's tag when the event arrived (setInputTag)
    std::vector<uint8_t> bytes;
  };
  enum class SendResult { Sent, TooLong, NoRoom, Stopped };

  static constexpr size_t MaxPorts = 8;

  // Makes the client, registers every port and starts it; nullptr with
  // `error` telling why when there is no server or it refuses the client.
  static std::unique_ptr<JackMidiClient> open(const std::string& clientName, const std::vector<PortSpec>& ports,
                                              std::string* error);
  ~JackMidiClient();
  JackMidiClient(const JackMidiClient&) = delete;
  JackMidiClient& operator=(const JackMidiClient&) = delete;

  // The name the server gave the client ("Corvanta-01" when a "Corvanta" is
  // there already) and a port's full name, "client:port".
  const std::string& name() const { return name_; }
  std::string portName(size_t port) const;
  // False from the moment the server went away.
  bool running() const { return !stopped_.load(std::memory_order_acquire); }

  // The full names of every MIDI port on the graph that sends (outputs true)
  // or receives, ours included.
  std::vector<std::string> graphPorts(bool outputs) const;
  bool connect(const std::string& source, const std::string& destination);
  bool disconnect(const std::string& source, const std::string& destination);
  // Waits until `cycles` more process cycles have begun; a graph change made
  // before the call is in effect in the second. False when the server went
  // away or the time ran out.
  bool waitForCycles(int cycles, int timeoutMs) const;

  // The longest message an output port carries in one cycle.
  size_t maxMessageLength() const;
  // Queues one message for the port's next cycles. Waits while earlier
  // messages fill the queue (a cycle or two), up to `timeoutMs`.
  SendResult send(size_t port, std::span<const uint8_t> bytes, int timeoutMs = 10000);
  // Waits until everything queued for the port has gone out in a cycle that
  // has ended; false when the server went away or the time ran out.
  bool waitUntilSent(size_t port, int timeoutMs) const;

  // Stamps every event the port receives from the next cycle on, so that the
  // owner can tell what arrived before it changed the port's connection.
  void setInputTag(size_t port, uint32_t tag);
  // Everything received since the last call, in order of arrival.
  std::vector<Event> takeInput();
  // Events dropped because the owner did not take them in time, and
  // messages that no cycle could carry.
  uint64_t inputLost() const { return inputLost_.load(std::memory_order_relaxed); }
  uint64_t outputLost() const { return outputLost_.load(std::memory_order_relaxed); }

  // Called on the event loop of the thread that opened the client whenever
  // input arrived or the server went away.
  void onWake(std::function<void()> wake) { wake_ = std::move(wake); }
  // Once the server has gone: closes our side of the client. libjack frees
  // every client of a server that went away as soon as this process opens
  // a client on another, so none may be left open by then; the event loop
  // does it as soon as it learns of it, before `wake`.
  void closeIfServerGone();

 private:
  struct Port {
    jack_port_t* handle = nullptr;
    bool input = false;
    jack_ringbuffer_t* outQueue = nullptr;  // output ports only
    std::atomic<uint32_t> tag{0};
  };

  JackMidiClient() = default;
  static int process(jack_nframes_t frames, void* self);
  static void serverGone(jack_status_t code, const char* reason, void* self);
  void readInput(size_t port, void* buffer, bool& arrived);
  void writeOutput(Port& port, void* buffer);
  void signalWake();
  void woken();
  // Sleeps a moment at a time until `done`; false when the server went away
  // or the time ran out first.
  bool pollUntil(const std::function<bool()>& done, int timeoutMs) const;

  jack_client_t* client_ = nullptr;
  std::string name_;
  std::array<Port, MaxPorts> ports_;
  size_t portCount_ = 0;
  std::vector<std::string> portNames_;
  jack_ringbuffer_t* inQueue_ = nullptr;
  int wakeFd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> wake_;
  size_t typeBufferSize_ = 0;
  std::atomic<size_t> maxEvent_{0};
  std::atomic<uint64_t> cycles_{0};
  std::atomic<uint64_t> inputLost_{0};
  std::atomic<uint64_t> outputLost_{0};
  std::atomic<bool> stopped_{false};
};
