#pragma once

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "midi/midi_backend.h"

class RtMidiIn;
class RtMidiOut;

// The backend on ALSA's sequencer, through RtMidi. Each role has an RtMidi
// object of its own; the virtual ports live on clients named after them so
// that other programs see "Doruz V-Output Port" and "Doruz V-Input Port".
//
// Input arrives on RtMidi's thread. With MidiDelivery::Posted the callback
// only copies the bytes and posts them to the event loop; with Polled RtMidi
// queues them and poll() delivers them on the caller's thread.
class RtMidiBackend : public MidiBackend {
 public:
  explicit RtMidiBackend(std::string clientName = "Corvanta", MidiDelivery delivery = MidiDelivery::Posted);
  ~RtMidiBackend() override;
  RtMidiBackend(const RtMidiBackend&) = delete;
  RtMidiBackend& operator=(const RtMidiBackend&) = delete;

  bool available() const override { return available_; }
  std::string unavailableReason() const override;
  std::vector<MidiPortInfo> sources() override;
  std::vector<MidiPortInfo> destinations() override;
  bool open(MidiRole role, int index) override;
  bool openVirtual(MidiRole role, const std::string& name) override;
  void close(MidiRole role) override;
  bool isOpen(MidiRole role) const override;
  void write(MidiRole role, std::span<const uint8_t> bytes, Mark mark) override;
  void poll() override;
  bool accepts(const Arrival& arrival) const override;

  // The last error RtMidi reported, for the log; empty when none.
  const std::string& lastError() const { return lastError_; }
  // Called by RtMidi's error callback; records errors raised on our thread.
  void recordError(const std::string& text);

 private:
  struct Listing {
    MidiPortInfo info;
    std::string rtName;  // the name RtMidi lists, to find the port again
  };
  struct Port;  // one role's RtMidi object and its state

  bool ownClient(const std::string& client) const;
  std::vector<Listing> listPorts(bool inputs);
  int rtIndexOf(const std::string& rtName, bool inputs);
  std::unique_ptr<Port> makePort(MidiRole role, const std::string& clientName);
  static void rtCallback(double, std::vector<unsigned char>* message, void* userData);

  std::string clientName_;
  MidiDelivery delivery_;
  std::thread::id owner_;  // the thread that made the backend, the event loop's
  bool available_ = false;
  std::string lastError_;
  uint64_t errorsRecorded_ = 0;  // tells a send that RtMidi reported an error meanwhile
  std::unique_ptr<RtMidiIn> lister_in_;
  std::unique_ptr<RtMidiOut> lister_out_;
  std::vector<std::string> ownClients_;  // our clients never appear in the lists
  std::vector<Listing> sources_;
  std::vector<Listing> destinations_;
  // No initializer here: it would need Port complete wherever this header is
  // included (clang instantiates the destructor for it); unique_ptr starts empty.
  std::array<std::unique_ptr<Port>, RoleCount> ports_;
  // Each opening of a port gets a number of its own; a role takes only the
  // input of the port it has open now (0: none).
  std::array<uint32_t, RoleCount> connection_{};
  uint32_t connectionsMade_ = 0;
};
