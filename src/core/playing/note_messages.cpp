/*
 * Builds three-byte channel messages: each public function picks a status kind and data bytes and
 * passes them to one helper, which masks them into range.
 */
#include "core/playing/note_messages.h"

namespace NoteMessages {

namespace {
Message message(int kind, int channel, int data1, int data2) {
  // The channel fills the status byte's low nibble, so channel 17 becomes 0x90 | 1 = 0x91 for a
  // note-on, and note 200 becomes 200 & 0x7F = 72.
  return {static_cast<uint8_t>(kind | (channel & 0x0F)), static_cast<uint8_t>(data1 & 0x7F),
          static_cast<uint8_t>(data2 & 0x7F)};
}
}  // namespace

Message noteOn(int channel, int note, int velocity) { return message(0x90, channel, note, velocity); }
Message noteOff(int channel, int note, int velocity) { return message(0x80, channel, note, velocity); }
Message allNotesOff(int channel) { return message(0xB0, channel, AllNotesOffController, 0); }
Message modulation(int channel, int value) { return message(0xB0, channel, ModulationController, value); }
// Data byte 1 (the bend's low part) is fixed at 0; value goes into the high byte.
Message pitchBend(int channel, int value) { return message(0xE0, channel, 0, value); }

}  // namespace NoteMessages
