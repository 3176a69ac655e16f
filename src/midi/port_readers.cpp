/*
 * Reads the three MIDI inputs through three singleton readers, each owning a parser that keeps a
 * partly received message between packets. route hands each backend packet to the reader of its
 * role, and reset or resetAll clear that kept state. Each reader's callback gets complete
 * messages. The instrument's messages go to the receive dispatcher, and the controller's go on
 * with a true flag and feed the virtual piano. The virtual destination's go on with a false flag.
 * ClockOn and VsysexOn are read per message, so a change applies from the next message.
 */
#include "midi/port_readers.h"

#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/receive_dispatcher.h"

MIDIInPortInClass& MIDIInPortInClass::instance() {
  // A function-local static, built on the first call; its parser state lasts for the rest of the
  // program.
  static MIDIInPortInClass reader;
  return reader;
}

void MIDIInPortInClass::Event_Read(std::span<const uint8_t> packet) {
  // The log sees the raw packet before parsing, and only while Debugon is set.
  if (Declarations::Debugon) callHook(midiHooks().midiLog, packet);
  parser_.feed(packet, [](std::span<const uint8_t> message) { MIDI_Module::dispatchMessage(message); });
}

MIDIInPortKbdClass& MIDIInPortKbdClass::instance() {
  static MIDIInPortKbdClass reader;
  return reader;
}

void MIDIInPortKbdClass::Event_Read(std::span<const uint8_t> packet) {
  parser_.feed(packet, [](std::span<const uint8_t> m) {
    const uint8_t status = m[0];
    // System exclusive (0xF0) is below this test, so it always passes whatever ClockOn says.
    if (status >= 0xF1 && !MIDI_Module::ClockOn) return;
    MIDI_Module::Send_Message(true, m);
    // The piano only sees messages of at least three bytes, and only while VPiano_Win is above
    // zero.
    if (m.size() < 3 || Key_Piano_Module::VPiano_Win <= 0) return;
    const int kind = status & 0xF0;
    // The low four bits are compared with MIDI_CH, so only a channel value from 0 to 15 can ever
    // match.
    if ((kind != 0x80 && kind != 0x90) || (status & 0x0F) != Key_Piano_Module::MIDI_CH) return;
    if (kind == 0x90 && m[2] > 0)
      callHook(midiHooks().NoteON, m[1]);
    else
      callHook(midiHooks().NoteOFF, m[1]);  // a note on of velocity 0 is a note off
  });
}

MIDIInVirtual& MIDIInVirtual::instance() {
  static MIDIInVirtual reader;
  return reader;
}

void MIDIInVirtual::Event_Read(std::span<const uint8_t> packet) {
  parser_.feed(packet, [](std::span<const uint8_t> m) {
    const uint8_t status = m[0];
    // Tested before the 0xF1 check, so system exclusive depends on VsysexOn alone and never
    // reaches Send_Message.
    if (status == 0xF0) {
      if (MIDI_Module::VsysexOn) MIDI_Module::Send_sysex(false, m);
      return;
    }
    if (status >= 0xF1 && !MIDI_Module::ClockOn) return;
    MIDI_Module::Send_Message(false, m);
  });
}

namespace PortReaders {

void route(MidiRole role, const std::vector<uint8_t>& packet) {
  switch (role) {
    case MidiRole::InstrumentIn: MIDIInPortInClass::instance().Event_Read(packet); break;
    case MidiRole::ControllerIn: MIDIInPortKbdClass::instance().Event_Read(packet); break;
    case MidiRole::VirtualDest: MIDIInVirtual::instance().Event_Read(packet); break;
    default: break;  // output roles deliver nothing
  }
}

void reset(MidiRole role) {
  switch (role) {
    case MidiRole::InstrumentIn: MIDIInPortInClass::instance().reset(); break;
    case MidiRole::ControllerIn: MIDIInPortKbdClass::instance().reset(); break;
    case MidiRole::VirtualDest: MIDIInVirtual::instance().reset(); break;
    default: break;
  }
}

void resetAll() {
  MIDIInPortInClass::instance().reset();
  MIDIInPortKbdClass::instance().reset();
  MIDIInVirtual::instance().reset();
}

}  // namespace PortReaders
