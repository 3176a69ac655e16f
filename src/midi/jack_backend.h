#pragma once

#include <array>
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
class JackBackend : public MidiBackend {
 public:
  // Empty virtual names: no virtual ports (the polled port layer has none).
  JackBackend(const std::string& clientName, MidiDelivery delivery, const std::string& virtualSource = {},
              const std::string& virtualDest = {});
  ~JackBackend() override;

  bool available() const override;
  std::vector<MidiPortInfo> sources() override;
  std::vector<MidiPortInfo> destinations() override;
  // Returns once the connection is in effect, so the first message sent
  // after it arrives.
  bool open(MidiRole role, int index) override;
  bool openVirtual(MidiRole role, const std::string& name) override;
  void close(MidiRole role) override;
  bool isOpen(MidiRole role) const override;
  // Waits (a cycle or two) while the port's queue is full; never drops.
  void send(MidiRole role, std::span<const uint8_t> bytes) override;
  size_t maxMessageLength(MidiRole role) const override;
  void poll() override;

  // Why the backend is unavailable or the last operation failed; empty when none.
  const std::string& lastError() const { return lastError_; }
  // Our client's name on the graph, empty without a server.
  std::string clientName() const { return client_ ? client_->name() : std::string(); }

 private:
  static constexpr int NoPort = -1;

  std::vector<std::string> listPorts(bool sources) const;
  std::vector<MidiPortInfo> infos(const std::vector<std::string>& names) const;
  void takeInput();
  void noticeServerGone();

  std::unique_ptr<JackMidiClient> client_;  // none without a server
  std::string lastError_;
  std::array<int, RoleCount> portOf_{};          // the client's port index by role, NoPort when none
  std::array<std::string, RoleCount> device_{};  // what an open role is connected to
  std::array<bool, RoleCount> open_{};
  std::array<uint32_t, RoleCount> generation_{};  // input stamped otherwise came before the last change
  std::vector<std::string> sources_;       // full port names of the last listing
  std::vector<std::string> destinations_;
  uint64_t inputLostTold_ = 0;
  uint64_t outputLostTold_ = 0;
  bool serverGoneTold_ = false;
};
