#pragma once

#include <memory>
#include <string>

#include "doruz_emulator.h"
#include "midi_wire.h"

class QObject;
class RtMidiIn;
class RtMidiOut;

// The emulated instrument as a real JACK MIDI client: a source "Doruz
// Emulator Out:MIDI Out" that carries what it sends and a destination "Doruz
// Emulator In:MIDI In" that it listens on. What arrives is posted to the
// event loop and handed to the emulator there, so tests read the emulator's
// state on their own thread without locks. Both ways go through a cable of
// the emulator's wireBytesPerSecond.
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
  struct Tag;
  DoruzEmulator& emulator_;
  std::unique_ptr<QObject> context_;
  std::unique_ptr<Tag> tag_;  // what RtMidi's callback gets; outlives in_
  std::unique_ptr<RtMidiIn> in_;
  std::unique_ptr<RtMidiOut> out_;
  std::unique_ptr<MidiWire> toEmulator_;
  std::unique_ptr<MidiWire> fromEmulator_;
};
