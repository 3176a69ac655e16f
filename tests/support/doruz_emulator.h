#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

// A stand-in for the instrument at the far end of the MIDI cable, for tests.
// It reads a raw MIDI byte stream in any split (running status, real-time
// bytes anywhere, system exclusive across packets), holds three banks of 128
// programs, an edit buffer and the global parameters, and answers like the
// instrument: dumps for program, edit-buffer and global requests, an identity
// reply, received dumps stored, received NRPNs applied.
//
// It builds and reads its bytes itself, so a fault in the program's own
// builders and parsers shows up as a disagreement instead of cancelling out.
// Transport-free: feed it with receive(), and it hands what it sends to the
// sender. DoruzEmulatorJackClient puts it on real JACK MIDI ports.
class DoruzEmulator {
 public:
  using Bytes = std::vector<uint8_t>;
  using Sender = std::function<void(const Bytes& message)>;

  static constexpr int ProgramSize = 256;
  static constexpr int GlobalCount = 17;
  static constexpr int FirstGlobalNrpn = 384;

  explicit DoruzEmulator(int deviceId = 0x25);

  void setSender(Sender sender) { sender_ = std::move(sender); }
  // Bytes as they arrive at the instrument's MIDI in.
  void receive(std::span<const uint8_t> bytes);

  // What it holds.
  int deviceId() const { return deviceId_; }
  std::array<std::array<Bytes, 128>, 3> banks;  // 256 bytes each
  Bytes editBuffer;                             // 256 bytes
  std::array<int, GlobalCount> globals{};       // global parameters by NRPN - 384
  std::map<int, int> nrpnValues;                // last value received for each NRPN number
  int currentBank = 0;
  int currentProgram = 0;
  // The identity it answers with: main software version byte, voice version.
  uint8_t mainVersion = 0x21;
  uint8_t voiceMinor = 5;
  uint8_t voiceMajor = 1;
  // The channel it listens on, 0..15; -1 hears every channel.
  int channel = -1;
  // The speed of its MIDI cable in bytes per second each way (3,125 for a
  // 5-pin cable); 0 passes messages at once. Its transports honour it (the
  // JACK client); the transport-free emulator answers at once.
  int wireBytesPerSecond = 0;

  // The n-th dump request (program, edit buffer or globals) received from
  // now on, counting from 1, gets no answer, as if it were lost on the way;
  // later ones are answered again.
  void dropRequest(int n) { dropCountdown_ = n; }

  // Every complete message it received, real-time bytes as messages of
  // their own, in arrival order.
  const std::vector<Bytes>& received() const { return received_; }
  std::vector<Bytes> receivedSysex() const;
  void clearReceived() { received_.clear(); }
  // (number, value) of every NRPN completed, in order.
  const std::vector<std::pair<int, int>>& nrpns() const { return nrpns_; }

  // As if the user did it on the instrument: sends what the instrument sends.
  void sendNrpn(int number, int value, int onChannel = 0);
  void sendProgramDump(int bank, int slot);
  void sendEditBufferDump();
  void send(const Bytes& message);

  // The messages it builds, for tests that compare.
  Bytes programDump(int bank, int slot) const;
  Bytes editBufferDump() const;
  Bytes globalDump() const;
  Bytes identityReply() const;

  // A program whose every byte is a function of its bank, slot and position,
  // so that a misplaced or damaged byte shows.
  static Bytes patternProgram(int bank, int slot);

 private:
  void handleMessage(const Bytes& message);
  void handleSysex(const Bytes& message);
  void handleChannel(const Bytes& message);
  void applyNrpn(int number, int value);

  // Counts a dump request down to the one dropped; false when it is dropped.
  bool answerRequest();

  int deviceId_;
  int dropCountdown_ = 0;
  Sender sender_;
  std::vector<Bytes> received_;
  std::vector<std::pair<int, int>> nrpns_;
  // stream state
  Bytes pending_;
  uint8_t runningStatus_ = 0;
  bool inSysex_ = false;
  std::array<int, 16> nrpnMsb_{}, nrpnLsb_{}, valueMsb_{};
};
