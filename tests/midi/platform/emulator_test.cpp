/*
 * Checks the DoruzEmulator that the integration tests talk to as the instrument. It must parse
 * MIDI input split at any byte, with running status and clock bytes inside messages, and answer
 * identity, program, edit-buffer and global requests from its own state. It must ignore requests
 * not meant for it, store dumps, follow bank, program and NRPN changes, and lose one chosen
 * request on demand. One test drives it through the loopback backend from the program's own MIDI
 * modules. Another checks that MidiWire passes whole messages on only after their bytes' travel
 * time.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "midi/ziz_midi_module.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_loopback.h"
#include "support/midi_wire.h"

// The emulated instrument is the other side of every integration test: it
// must read a MIDI stream the way a real device does, or the tests prove
// nothing.
namespace {

using Bytes = DoruzEmulator::Bytes;

TEST(DoruzEmulatorTest, ReadsTheStreamInAnySplitAndAnswersLikeTheInstrument) {
  const DoruzEmulator reference;
  struct Case {
    const char* what;
    std::vector<Bytes> packets;
    std::vector<Bytes> answers;
    std::vector<std::pair<int, int>> nrpns;
  };
  // Under running status 0xB0 comes once, then controller pairs 99, 98, 6 and 38 make one NRPN:
  // number 1·128 + 72 = 200 and value 2·128 + 44 = 300. The last case gives 3·128 + 127 = 511 with
  // 0xF8 and repeated status bytes in between.
  const std::vector<Case> cases = {
      {"running status NRPN", {{0xB0, 99, 1, 98, 72, 6, 2, 38, 44}}, {}, {{200, 300}}},
      {"identity request split in two", {{0xF0, 0x7E, 0x7F}, {0x06, 0x01, 0xF7}}, {reference.identityReply()}, {}},
      {"clock inside a request", {{0xF0, 0x01, 0x25, 0x06, 0xF8, 0xF7}}, {reference.editBufferDump()}, {}},
      {"program request", {{0xF0, 0x01, 0x25, 0x05, 0x02, 0x7F, 0xF7}}, {reference.programDump(2, 127)}, {}},
      {"global request", {{0xF0, 0x01, 0x25, 0x0E, 0xF7}}, {reference.globalDump()}, {}},
      {"another device's request", {{0xF0, 0x01, 0x27, 0x06, 0xF7}}, {}, {}},
      {"a bank that does not exist", {{0xF0, 0x01, 0x25, 0x05, 0x03, 0x00, 0xF7}}, {}, {}},
      {"a status byte cuts a request off", {{0xF0, 0x01, 0x25, 0x06, 0x90, 0x3C, 0x40, 0xF7}}, {}, {}},
      {"NRPN across packets with a clock between", {{0xB0, 99, 3}, {0xF8, 0xB0, 98}, {127, 0xB0, 6, 0, 0xB0, 38, 0}}, {}, {{511, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh emulator per case, so no half-read message or NRPN list carries into the next case.
    DoruzEmulator emulator;
    std::vector<Bytes> answers;
    emulator.setSender([&](const Bytes& m) { answers.push_back(m); });
    for (const Bytes& p : c.packets) emulator.receive(p);
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(emulator.nrpns(), c.nrpns);
  }
}

TEST(DoruzEmulatorTest, StoresDumpsAndFollowsSelectionsAndSteps) {
  DoruzEmulator source;
  source.banks[1][9] = DoruzEmulator::patternProgram(2, 44);
  source.editBuffer = DoruzEmulator::patternProgram(0, 3);

  DoruzEmulator emulator;
  emulator.receive(source.programDump(1, 9));
  EXPECT_EQ(emulator.banks[1][9], source.banks[1][9]);
  emulator.receive(source.editBufferDump());
  EXPECT_EQ(emulator.editBuffer, source.editBuffer);

  // A damaged dump (a data byte with bit 7 set) changes nothing.
  Bytes damaged = source.programDump(0, 0);
  damaged[10] = 0x80;
  const Bytes before = emulator.banks[0][0];
  emulator.receive(damaged);
  EXPECT_EQ(emulator.banks[0][0], before);

  // Bank 2 then program 5 is expected to copy banks[2][5] into the edit buffer.
  emulator.receive(Bytes{0xB0, 32, 2, 0xC0, 5});
  EXPECT_EQ(emulator.editBuffer, emulator.banks[2][5]);
  emulator.receive(Bytes{0xB0, 99, 0, 98, 121, 6, 0, 38, 9});  // sequencer step 121
  EXPECT_EQ(emulator.editBuffer[121], 9);
  // With controller 99 at 3, the NRPN lands in globals instead of the edit buffer.
  emulator.receive(Bytes{0xB0, 99, 3, 98, 2, 6, 0, 38, 4});  // global parameter 2
  EXPECT_EQ(emulator.globals[2], 4);
}

TEST(DoruzEmulatorTest, AnswersTheProgramOverTheLoopback) {
  // These are shared static settings the modules read, so they stay set for tests that run later.
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  Declarations::QHEAD = {0xF0, 0x01, 0x25};
  Declaration_Module::EVL_EDIT = newProgram();
  int64_t now = 1000;
  MIDI_Module::outputQueue().setClock([&] { return now; });
  LoopbackBackend backend;
  backend.openAll();
  MIDI_Module::setBackend(&backend);
  DoruzEmulator emulator;
  connectEmulator(emulator, backend);

  ZIZ_MIDI_Module::Dump_Reqest(6, 0, 0);
  EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), emulator.editBuffer);
  MIDI_Module::Send_NRPN(130, 7);
  now += 50;  // the instrument's rest after a system-exclusive message
  // The test expects the NRPN to reach the emulator only through this pump, after the clock has
  // moved on.
  MIDI_Module::outputQueue().pump();
  EXPECT_EQ(emulator.editBuffer[130], 7);
  // The backend is a local that dies with the test, so the module must not keep pointing at it.
  MIDI_Module::setBackend(nullptr);
}

TEST(DoruzEmulatorTest, LosesExactlyTheNthRequestOnce) {
  DoruzEmulator emulator;
  int answers = 0;
  emulator.setSender([&](const Bytes&) { ++answers; });
  emulator.dropRequest(3);
  const Bytes requests[] = {{0xF0, 0x01, 0x25, 0x05, 0x00, 0x01, 0xF7}, {0xF0, 0x01, 0x25, 0x06, 0xF7},
                            {0xF0, 0x01, 0x25, 0x05, 0x01, 0x02, 0xF7}, {0xF0, 0x01, 0x25, 0x0E, 0xF7},
                            {0xF0, 0x01, 0x25, 0x05, 0x01, 0x02, 0xF7}};
  std::vector<int> answered;
  for (const Bytes& r : requests) {
    const int before = answers;
    emulator.receive(r);
    answered.push_back(answers - before);
  }
  // dropRequest(3) loses the third request only; the fifth, with the same bytes, is answered
  // again.
  EXPECT_EQ(answered, (std::vector<int>{1, 1, 0, 1, 1}));
}

// A cable of 3,125 bytes per second carries its messages one after another,
// each whole once its last byte is through; at speed 0 at once.
TEST(DoruzEmulatorTest, TheCableKeepsOrderAndHandsOnlyWholeMessagesOn) {
  int speed = 3125;
  std::vector<Bytes> out;
  MidiWire wire([&] { return speed; }, [&](const Bytes& m) { out.push_back(m); });
  // At 3,125 bytes a second the 300-byte dump takes 96 ms and the request 1.6 ms more, so push
  // returns long before either arrives.
  const Bytes dump(300, 0x11), request = {0xF0, 0x01, 0x25, 0x06, 0xF7};
  wire.push(dump);
  wire.push(request);
  EXPECT_TRUE(out.empty()) << "nothing arrives before its bytes have travelled";
  // Waits at most 5 s in 5 ms event-loop slices, so a stuck wire fails the test instead of hanging
  // it.
  const QDeadlineTimer deadline(5000);
  while (out.size() < 2 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(out, (std::vector<Bytes>{dump, request}));

  speed = 0;
  out.clear();
  wire.push(request);
  // The speed is asked anew on each push, so at 0 the request is handed on inside push.
  EXPECT_EQ(out, std::vector<Bytes>{request});
}

}  // namespace
