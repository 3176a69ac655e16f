#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/midi/midi_stream_parser.h"
#include "midi/midi_backend.h"

// The readers of the three MIDI inputs. Each cuts its packets into complete
// messages (running status resolved, system exclusive assembled whole, real
// time bytes taken out wherever they stand) and handles every message of a
// packet, in order.

// The instrument's input: every message goes to the receive dispatcher.
class MIDIInPortInClass {
 public:
  static MIDIInPortInClass& instance();
  void Event_Read(std::span<const uint8_t> packet);
  void reset() { parser_.reset(); }
  const MidiStreamParser& parser() const { return parser_; }

 private:
  MidiStreamParser parser_;
};

// A controller keyboard: everything passes to the instrument, echoed on the
// virtual source; system messages only with clock thru on; notes of the
// global channel are shown on the virtual piano.
class MIDIInPortKbdClass {
 public:
  static MIDIInPortKbdClass& instance();
  void Event_Read(std::span<const uint8_t> packet);
  void reset() { parser_.reset(); }

 private:
  MidiStreamParser parser_;
};

// The virtual destination "Doruz V-Input Port": what other programs send
// passes to the instrument without echo; system real-time and common
// messages only with clock thru on, system exclusive only with virtual
// sysex on.
class MIDIInVirtual {
 public:
  static MIDIInVirtual& instance();
  void Event_Read(std::span<const uint8_t> packet);
  void reset() { parser_.reset(); }

 private:
  MidiStreamParser parser_;
};

namespace PortReaders {
// The backend's packet handler: sends each packet to the reader of its role.
void route(MidiRole role, const std::vector<uint8_t>& packet);
// Forgets every partly received message on all inputs, or on one.
void resetAll();
void reset(MidiRole role);
}  // namespace PortReaders
