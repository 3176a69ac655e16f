#pragma once

#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "midi/jack_midi_client.h"
#include "midi/midi_backend.h"

// The backend on JACK: one client holding every port of the program, made
// when the backend is and kept until it goes ("instrument in", "controller
// in", "out", and the virtual ports when asked for). Choosing a device
// connects our port to it, closing disconnects; no port is registered or
// unregistered while the client runs (see JackMidiClient).
//
// Nothing here waits for JACK: opening returns at once (what is sent waits
// in the port's queue until the connection is in effect), closing an output
// keeps its device connected until what was sent has gone out, and a full
// queue keeps the sender's messages in the sender's own queue (hasRoom). A
// server that stops running while output waits, and one that goes away, are
// told once and end whatever transfer runs.
class JackBackend : public MidiBackend {
 public:
  // Empty virtual names: no virtual ports (the polled port layer has none).
  // inputQueueBytes: how much received MIDI may wait for the event loop.
  JackBackend(const std::string& clientName, MidiDelivery delivery, const std::string& virtualSource = {},
              const std::string& virtualDest = {},
              size_t inputQueueBytes = JackMidiClient::DefaultInputQueueBytes);
  ~JackBackend() override;

  bool available() const override;
  std::string unavailableReason() const override;
  std::string outputTrouble() const override;
  std::vector<MidiPortInfo> sources() override;
  std::vector<MidiPortInfo> destinations() override;
  bool open(MidiRole role, int index) override;
  bool openVirtual(MidiRole role, const std::string& name) override;
  void close(MidiRole role) override;
  bool isOpen(MidiRole role) const override;
  bool hasRoom(MidiRole role, std::span<const size_t> sizes) override;
  uint64_t waiting(MidiRole role) const override;
  std::vector<uint64_t> takeDropped(MidiRole role) override;
  void wakeWhenWaiting(MidiRole role, uint64_t count) override;
  void withdraw(uint32_t transfer) override;
  void awaitInput(bool on) override;
  bool quiet(int64_t withinMs) const override;
  int64_t runningMs() const override;
  int64_t carryMs() const override;
  size_t maxMessageLength(MidiRole role) const override;
  void poll() override;
  bool accepts(const Arrival& arrival) const override;

  // Our client's name on the graph, empty without a server.
  std::string clientName() const { return client_ ? client_->name() : std::string(); }

  // With no cycle for this long while output waits, the server has stalled:
  // 2 s, or four periods of a server whose periods are longer than half a
  // second.
  static constexpr int StallMs = 2000;
  static constexpr int StallPeriods = 4;
  // A request waits for the next cycle to go out, and the answer for a
  // cycle to come in; an instrument on the computer's own MIDI ports adds
  // one period each way.
  static constexpr int CarryPeriods = 4;
  static const char* const ServerGone;
  static const char* const ServerStalled;

 private:
  static constexpr int NoPort = -1;

  void write(MidiRole role, std::span<const uint8_t> bytes, Mark mark) override;

  // What the backend keeps of each role.
  struct Role {
    int port = NoPort;      // the client's port, NoPort when the role has none
    bool open = false;
    std::string device;     // what an open role is connected to
    std::string drainingTo; // a closed output stays connected to this until its messages are out
    uint32_t connection = 0;
  };

  std::vector<std::string> listPorts(bool sources) const;
  std::vector<MidiPortInfo> infos(const std::vector<std::string>& names) const;
  bool onGraph(const std::string& device, bool source) const;
  void woken();
  std::vector<Arrival> takeInput();
  void finishDrains();
  void watchOutput();
  void checkCycles();
  // Whether the cycles are to be watched: output waits, or someone waits
  // for the instrument's answer.
  bool cyclesWatched() const;
  void noticeServerGone();

  MidiDelivery delivery_;
  std::unique_ptr<JackMidiClient> client_;  // none without a server
  std::string unavailableReason_;
  std::array<Role, RoleCount> roles_{};
  std::vector<std::string> sources_;  // full port names of the last listing
  std::vector<std::string> destinations_;
  uint64_t inputLostTold_ = 0;
  bool serverGoneTold_ = false;
  bool roomWanted_ = false;  // a sender was told there is no room
  bool goneWanted_ = false;  // a sender waits for held messages to go out
  bool awaiting_ = false;    // someone waits for the instrument's answer
  // The cycles seen while output waits.
  QTimer cycleWatch_;
  uint64_t cyclesSeen_ = 0;
  int64_t cycleSeenAtMs_ = 0;
  bool stalled_ = false;
};
