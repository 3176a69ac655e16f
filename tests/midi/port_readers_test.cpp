/*
 * Tests how incoming bytes on each input are split into messages and routed. Controller-keyboard
 * input goes to the instrument and is echoed to the virtual source. Virtual input goes to the
 * instrument only. Each input keeps its own half-finished message. The tests feed packets through
 * the fixture's fromController, fromVirtual and fromInstrument calls, let the fixture clock run
 * with advance, and read what was sent with toInstrument and toVirtualSource. SetUp records piano
 * note hooks as text so the shown notes can be compared.
 */
#include <gtest/gtest.h>

#include "core/state/key_piano_module.h"
#include "midi/midi_hooks.h"
#include "midi_fixture.h"

namespace {

class PortReadersTest : public MidiFixture {
 protected:
  void SetUp() override {
    MidiFixture::SetUp();
    midiHooks().NoteON = [this](int n) { piano.push_back("on " + std::to_string(n)); };
    midiHooks().NoteOFF = [this](int n) { piano.push_back("off " + std::to_string(n)); };
  }
  // Reinstalling the backend drops every input's half message. Sent messages and shown notes are
  // cleared, then the clock advances before the case feeds its packets.
  void restart() {
    MIDI_Module::setBackend(&backend);  // forgets half messages
    backend.clearSent();
    piano.clear();
    advance(100);
  }
  std::vector<std::string> piano;
};

// clockThru sets ClockOn, which decides whether one-byte system messages such as F8 pass.
// virtualSysex sets VsysexOn. Packets are fed in order, and the two lists are the expected output
// per destination.
struct PassCase {
  const char* what;
  bool clockThru, virtualSysex;
  std::vector<ByteList> packets;
  MessageList toInstrument;
  MessageList toVirtual;
};

TEST_F(PortReadersTest, ControllerKeyboardPassesEverythingThroughWithEcho) {
  // For example, the running-status packet "90 3C 64 3E 64 C1 05" yields three messages, the
  // second reusing status 90. A system-exclusive message split over two packets leaves as one
  // whole message.
  const std::vector<PassCase> cases = {
      {"clock thru off: system messages stay", false, false, {hex("F8"), hex("FA")}, {}, {}},
      {"clock thru on: one byte each", true, false, {hex("F8"), hex("FA")}, {hex("F8"), hex("FA")}, {hex("F8"), hex("FA")}},
      {"every message of a packet, running status resolved", false, false, {hex("90 3C 64 3E 64 C1 05")},
       {hex("90 3C 64"), hex("90 3E 64"), hex("C1 05")}, {hex("90 3C 64"), hex("90 3E 64"), hex("C1 05")}},
      {"system exclusive passes whole", false, true, {hex("F0 01 25"), hex("06 F7")}, {hex("F0 01 25 06 F7")},
       {hex("F0 01 25 06 F7")}},
      {"channel kept", false, false, {hex("91 3C 64")}, {hex("91 3C 64")}, {hex("91 3C 64")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    MIDI_Module::ClockOn = c.clockThru;
    MIDI_Module::VsysexOn = c.virtualSysex;
    for (const auto& p : c.packets) fromController(p);
    advance(100);
    EXPECT_EQ(toInstrument(), c.toInstrument);
    EXPECT_EQ(toVirtualSource(), c.toVirtual);
  }
}

// The global channel is 0, so 91 (channel 1) shows nothing. A note-on with velocity 0 shows as a
// note off. With the piano window closed nothing shows, yet every case still passes exactly one
// message to the instrument.
TEST_F(PortReadersTest, ControllerNotesOfTheGlobalChannelShowOnAnOpenedPiano) {
  struct Case {
    int pianoWin;
    ByteList packet;
    std::vector<std::string> shown;
  };
  Key_Piano_Module::MIDI_CH = 0;
  const std::vector<Case> cases = {
      {1, hex("90 3C 64"), {"on 60"}},
      {1, hex("91 3C 64"), {}},
      {1, hex("80 3C 00"), {"off 60"}},
      {1, hex("90 3C 00"), {"off 60"}},
      {0, hex("90 3C 64"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.packet));
    restart();
    Key_Piano_Module::VPiano_Win = c.pianoWin;
    fromController(c.packet);
    EXPECT_EQ(piano, c.shown);
    EXPECT_EQ(toInstrument().size(), 1u);
  }
}

// Nothing from the virtual input is echoed to the virtual source. With clock thru on, one packet
// "F8 FA" splits into two one-byte messages. System exclusive passes only with VsysexOn. A
// continuation with no F0 before it is dropped.
TEST_F(PortReadersTest, VirtualInputPassesToTheInstrumentOnlyAndNeverEchoes) {
  const std::vector<PassCase> cases = {
      {"clock thru off", false, false, {hex("F8"), hex("FA")}, {}, {}},
      {"clock thru on", true, false, {hex("F8 FA")}, {hex("F8"), hex("FA")}, {}},
      {"channel messages always, every one of a packet", false, false, {hex("90 3C 64 B0 07 64 E0 00 40")},
       {hex("90 3C 64"), hex("B0 07 64"), hex("E0 00 40")}, {}},
      {"split sysex with virtual sysex on", false, true, {hex("F0 01 25 06"), hex("F7")}, {hex("F0 01 25 06 F7")}, {}},
      {"sysex with virtual sysex off", false, false, {hex("F0 01 25 06 F7")}, {}, {}},
      {"orphan continuation", false, true, {hex("00 01 F7")}, {}, {}},
      {"a program change is two bytes", false, false, {hex("C0 05")}, {hex("C0 05")}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    MIDI_Module::ClockOn = c.clockThru;
    MIDI_Module::VsysexOn = c.virtualSysex;
    for (const auto& p : c.packets) fromVirtual(p);
    advance(100);
    EXPECT_EQ(toInstrument(), c.toInstrument);
    EXPECT_EQ(toVirtualSource(), c.toVirtual);
  }
}

TEST_F(PortReadersTest, InputsKeepTheirOwnHalfMessages) {
  // A sysex half received on the virtual input is not finished by the
  // instrument input, and the other way round.
  MIDI_Module::VsysexOn = true;
  fromVirtual(hex("F0 01 25"));
  fromInstrument(hex("F0 7E 00"));
  fromVirtual(hex("06 F7"));
  advance(100);
  EXPECT_EQ(toInstrument(), MessageList{hex("F0 01 25 06 F7")});
}

// injectAfterGap marks lost input on the virtual input before "06 F7". The virtual input's pending
// "F0 01 25" and that continuation are both dropped. The controller's own half "F0 01 26" still
// completes with "07 F7", and the later whole virtual message passes. Two advances give both
// outgoing messages time to leave.
TEST_F(PortReadersTest, InputLostInTheMiddleOfAMessageEndsThatInputsHalfMessageOnly) {
  // The rest of a system-exclusive message after lost input is not joined
  // to its start: what was lost between them may have held anything.
  MIDI_Module::VsysexOn = true;
  fromVirtual(hex("F0 01 25"));
  fromController(hex("F0 01 26"));
  backend.injectAfterGap(MidiRole::VirtualDest, hex("06 F7"));
  fromController(hex("07 F7"));
  fromVirtual(hex("F0 01 25 08 F7"));
  advance(100);
  advance(100);
  EXPECT_EQ(toInstrument(), (MessageList{hex("F0 01 26 07 F7"), hex("F0 01 25 08 F7")}));
}

}  // namespace
