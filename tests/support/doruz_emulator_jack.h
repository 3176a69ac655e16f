#pragma once

#include <memory>
#include <string>

#include "doruz_emulator.h"
#include "midi_wire.h"

class JackMidiClient;
class JackSender;

// The emulated instrument as real JACK MIDI clients: a source "Doruz
// Emulator Out:MIDI Out" that carries what it sends and a destination "Doruz
// Emulator In:MIDI In" that it listens on, each made before its client runs
// and kept until it has stopped. What arrives is handed to the emulator on
// the event loop, so tests read the emulator's state on their own thread
// without locks. Both ways go through a cable of the emulator's
// wireBytesPerSecond.
class DoruzEmulatorJackClient {
 public:
  static constexpr const char* SourceName = "Doruz Emulator Out:MIDI Out";
  static constexpr const char* DestinationName = "Doruz Emulator In:MIDI In";

  explicit DoruzEmulatorJackClient(DoruzEmulator& emulator);
  ~DoruzEmulatorJackClient();

  // Opens both ports on the JACK server in use; false with `error` set when
  // it cannot.
  bool start(std::string* error);

 private:
  DoruzEmulator& emulator_;
  std::unique_ptr<MidiWire> toEmulator_;
  std::unique_ptr<MidiWire> fromEmulator_;
  std::unique_ptr<JackMidiClient> in_;
  std::unique_ptr<JackMidiClient> out_;
  std::unique_ptr<JackSender> sender_;
};
