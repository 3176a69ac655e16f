#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QStringList>

#include "midi/midi_backend.h"

class QObject;
class RtMidiIn;
class RtMidiOut;

// Which MIDI system the RtMidi backend talks to. ALSA's sequencer is the
// default; JACK is chosen with "--midi-api jack" on the command line or with
// CORVANTA_MIDI_API=jack in the environment (the command line wins).
enum class MidiApiChoice { Alsa, Jack };

// The named system, ALSA when none is named.
MidiApiChoice midiApiFromArguments(const QStringList& arguments);
// The choice for this run: the application's arguments, then the
// environment; with neither, ALSA, or JACK when a JACK server runs and this
// computer has no ALSA sequencer.
MidiApiChoice midiApiForThisRun();

// True when the MIDI system can be reached at all: for ALSA the sequencer
// device exists and opens, for JACK a server is running. Nothing is started.
bool midiSystemPresent(MidiApiChoice api);

// Splits a port name as RtMidi reports it into the client and port names:
// ALSA gives "client:port 20:0", JACK gives "client:port".
MidiPortInfo portInfoFromRtMidiName(const std::string& rtName, MidiApiChoice api);

// The backend on real ports. Each role has an RtMidi object of its own; the
// virtual ports live on clients named after them so that other programs see
// "Doruz V-Output Port" and "Doruz V-Input Port".
//
// Input arrives on RtMidi's thread. With Delivery::Posted the callback only
// copies the bytes and posts them to the event loop; with Delivery::Polled
// RtMidi queues them and poll() delivers them on the caller's thread.
class RtMidiBackend : public MidiBackend {
 public:
  enum class Delivery { Posted, Polled };

  explicit RtMidiBackend(MidiApiChoice api, std::string clientName = "Corvanta",
                         Delivery delivery = Delivery::Posted);
  ~RtMidiBackend() override;
  RtMidiBackend(const RtMidiBackend&) = delete;
  RtMidiBackend& operator=(const RtMidiBackend&) = delete;

  bool available() const override { return available_; }
  std::vector<MidiPortInfo> sources() override;
  std::vector<MidiPortInfo> destinations() override;
  bool open(MidiRole role, int index) override;
  bool openVirtual(MidiRole role, const std::string& name) override;
  void close(MidiRole role) override;
  bool isOpen(MidiRole role) const override;
  void send(MidiRole role, std::span<const uint8_t> bytes) override;
  size_t maxMessageLength(MidiRole role) const override;
  void poll() override;

  // RtMidi's JACK output passes each message through a ring buffer of 16,384
  // bytes that keeps one byte free and puts the length (4 bytes) before the
  // message; anything longer is dropped there without an error. Measured
  // with Debian's librtmidi 5.0.0 on jackd2 at periods of 64 to 8,192 frames.
  static constexpr size_t JackMessageLimit = 16379;

  MidiApiChoice api() const { return api_; }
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

  static constexpr size_t RoleCount = 5;
  static size_t slot(MidiRole role) { return static_cast<size_t>(role); }
  static bool isInputRole(MidiRole role);

  bool ownClient(const std::string& client) const;
  std::vector<Listing> listPorts(bool inputs);
  int rtIndexOf(const std::string& rtName, bool inputs);
  std::unique_ptr<Port> makePort(MidiRole role, const std::string& clientName);
  void packetArrived(size_t roleSlot, unsigned generation, std::vector<uint8_t> bytes);
  static void rtCallback(double, std::vector<unsigned char>* message, void* userData);

  MidiApiChoice api_;
  std::string clientName_;
  Delivery delivery_;
  bool available_ = false;
  std::string lastError_;
  uint64_t errorsRecorded_ = 0;  // tells a send that RtMidi reported an error meanwhile
  std::unique_ptr<QObject> context_;  // posted packets die with it
  std::unique_ptr<RtMidiIn> lister_in_;
  std::unique_ptr<RtMidiOut> lister_out_;
  std::vector<std::string> ownClients_;  // our clients never appear in the lists
  std::vector<Listing> sources_;
  std::vector<Listing> destinations_;
  // No initializer here: it would need Port complete wherever this header is
  // included (clang instantiates the destructor for it); unique_ptr starts empty.
  std::array<std::unique_ptr<Port>, RoleCount> ports_;
  // Closed ports wait here until the backend goes: RtMidi's JACK output frees
  // its buffer before it stops its client, so deleting one right after
  // closing it can pull the buffer from under a running process cycle.
  std::vector<std::unique_ptr<Port>> retired_;
  std::array<unsigned, RoleCount> generation_{};
};
