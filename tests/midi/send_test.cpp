#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/state/key_piano_module.h"
#include "core/program/doruz_program.h"
#include "core/sysex/ziz_zip.h"
#include "midi/midi_hooks.h"
#include "midi_fixture.h"

namespace {

using SendTest = MidiFixture;

TEST_F(SendTest, NrpnGoesOutAsFourControllersOrNotAtAll) {
  struct Case {
    int channel, number, value;
    MessageList sent;
    const char* status;  // the editor's status line afterwards, "" when untouched
  };
  const std::vector<Case> cases = {
      {0, 511, 0, {hex("B0 63 03"), hex("B0 62 7F"), hex("B0 06 00"), hex("B0 26 00")}, "Trn NRPN Index: 511 Val: 0"},
      {0, 200, 300, {hex("B0 63 01"), hex("B0 62 48"), hex("B0 06 02"), hex("B0 26 2C")}, "Trn NRPN Index: 200 Val: 300"},
      {15, 20, 64, {hex("BF 63 00"), hex("BF 62 14"), hex("BF 06 00"), hex("BF 26 40")}, "Trn NRPN Index: 20 Val: 64"},
      {0, 512, 5, {}, ""},
      {0, -1, 5, {}, ""},
      {0, 5, 512, {}, ""},
      {0, 5, -3, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "number " << c.number << " value " << c.value);
    backend.clearSent();
    std::string status;
    midiHooks().editorStatus = [&](const std::string& text) { status = text; };
    Key_Piano_Module::MIDI_CH = c.channel;
    MIDI_Module::Send_NRPN(c.number, c.value);
    EXPECT_EQ(toInstrument(), c.sent);
    EXPECT_EQ(toVirtualSource(), c.sent);  // parameter changes are echoed
    EXPECT_EQ(status, c.status);
  }
}

// A MIDI system whose own queue is full takes nothing more for a while: what
// is sent meanwhile waits in order, and an NRPN's four messages go together.
TEST_F(SendTest, AFullOutputKeepsEverythingInOrderAndNeverSplitsAnNrpn) {
  OutputQueue& queue = MIDI_Module::outputQueue();
  backend.setRoom(2);
  MIDI_Module::Send_CC(false, 0x90, 60, 100);
  MIDI_Module::Send_NRPN(200, 300);
  MIDI_Module::Send_CC(false, 0x80, 60, 0);
  EXPECT_EQ(toInstrument(), MessageList{hex("90 3C 64")}) << "room for one more, but not for all four of the NRPN";
  EXPECT_EQ(queue.pending(), 5u);
  backend.setRoom(3);
  QCoreApplication::processEvents();  // the backend tells of its room after the call, as a real one
  EXPECT_EQ(toInstrument(), MessageList{hex("90 3C 64")});
  backend.setRoom(5);
  QCoreApplication::processEvents();
  EXPECT_EQ(toInstrument(), (MessageList{hex("90 3C 64"), hex("B0 63 01"), hex("B0 62 48"), hex("B0 06 02"),
                                         hex("B0 26 2C"), hex("80 3C 00")}));
  EXPECT_TRUE(queue.idle());
  EXPECT_EQ(backend.sendFailures(MidiRole::Out), 0u) << "nothing was handed to a full output";
}

TEST_F(SendTest, ShortMessagesGoOutAtTheirRealLength) {
  struct Case {
    const char* what;
    std::function<void()> send;
    ByteList sent;  // empty: nothing goes out
  };
  using M = std::function<void()>;
  const std::vector<Case> cases = {
      {"note on", M([] { MIDI_Module::Send_CC(true, 0x90, 60, 100); }), hex("90 3C 64")},
      {"pitch bend", M([] { MIDI_Module::Send_CC(true, 0xE3, 0, 64); }), hex("E3 00 40")},
      {"program change via Send_CC", M([] { MIDI_Module::Send_CC(true, 0xC2, 5, 5); }), hex("C2 05")},
      {"channel pressure", M([] { MIDI_Module::Send_CC(true, 0xD0, 7, 0); }), hex("D0 07")},
      {"clock", M([] { MIDI_Module::Send_CC(true, 0xF8, 0, 0); }), hex("F8")},
      {"song position", M([] { MIDI_Module::Send_CC(true, 0xF2, 1, 2); }), hex("F2 01 02")},
      {"program change", M([] { MIDI_Module::Send_PR(true, 0xC2, 5, 5); }), hex("C2 05")},
      {"data bytes keep to seven bits", M([] { MIDI_Module::Send_CC(true, 0xB0, 0x1FF, 0x80); }), hex("B0 7F 00")},
      {"a data byte as status sends nothing", M([] { MIDI_Module::Send_CC(true, 0x40, 1, 2); }), {}},
      {"F0 through Send_CC sends nothing", M([] { MIDI_Module::Send_CC(true, 0xF0, 1, 2); }), {}},
      {"Send_PR with another status sends nothing", M([] { MIDI_Module::Send_PR(true, 0xB0, 1, 1); }), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    backend.clearSent();
    c.send();
    EXPECT_EQ(toInstrument(), c.sent.empty() ? MessageList{} : MessageList{c.sent});
  }
}

TEST_F(SendTest, EchoOnTheVirtualSourceFollowsTheFlagAndForSysexTheOption) {
  struct Case {
    const char* what;
    bool vsysex;
    std::function<void()> send;
    bool echoed;
  };
  using M = std::function<void()>;
  const std::vector<Case> cases = {
      {"short message, echo on", false, M([] { MIDI_Module::Send_CC(true, 0x90, 1, 1); }), true},
      {"short message, echo off", true, M([] { MIDI_Module::Send_CC(false, 0x90, 1, 1); }), false},
      {"sysex, echo on, virtual sysex off", false, M([] { MIDI_Module::Send_sysex(true, hex("F0 01 25 06 F7")); }), false},
      {"sysex, echo on, virtual sysex on", true, M([] { MIDI_Module::Send_sysex(true, hex("F0 01 25 06 F7")); }), true},
      {"sysex, echo off, virtual sysex on", true, M([] { MIDI_Module::Send_sysex(false, hex("F0 01 25 06 F7")); }), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MIDI_Module::outputQueue().clear();
    backend.clearSent();
    MIDI_Module::VsysexOn = c.vsysex;
    c.send();
    EXPECT_EQ(toInstrument().size(), 1u);
    EXPECT_EQ(toVirtualSource().size(), c.echoed ? 1u : 0u);
  }
}

TEST_F(SendTest, SysexLeavesWholeAndTheWireRestsFiftyMillisecondsAfterEachMessage) {
  const ByteList dump = concat({hex("F0 01 25 02 00 00"), ByteList(293, 0x11), hex("F7")});
  const ByteList request = hex("F0 01 25 06 F7");
  MIDI_Module::Send_sysex(true, concat({dump, request}));  // two messages in one call
  MIDI_Module::Send_NRPN(20, 64);
  MIDI_Module::Send_CC(true, 0xF8, 0, 0);

  // Only the first message leaves at once; nothing blocks.
  ASSERT_EQ(toInstrument(), MessageList{dump});
  advance(49);
  EXPECT_EQ(toInstrument().size(), 1u);
  advance(1);
  ASSERT_EQ(toInstrument().size(), 2u);
  EXPECT_EQ(toInstrument()[1], request);
  advance(49);
  EXPECT_EQ(toInstrument().size(), 2u);
  advance(1);
  const MessageList all = toInstrument();
  ASSERT_EQ(all.size(), 7u);  // order kept: the NRPN and the clock waited behind the request
  EXPECT_EQ(all[2], hex("B0 63 00"));
  EXPECT_EQ(all[5], hex("B0 26 40"));
  EXPECT_EQ(all[6], hex("F8"));
  // The recorded wire times show the rests.
  const auto& sent = backend.sent();
  std::vector<int64_t> outTimes;
  for (const auto& s : sent)
    if (s.role == MidiRole::Out) outTimes.push_back(s.timeMs);
  EXPECT_EQ(outTimes[1] - outTimes[0], 50);
  EXPECT_EQ(outTimes[2] - outTimes[1], 50);
}

TEST_F(SendTest, SysexDataIsCutAtEachEndByteAndTrailingBytesGoOutWithoutARest) {
  struct Case {
    const char* what;
    ByteList data;
    MessageList leaving;  // what leaves, given time for every rest
  };
  const std::vector<Case> cases = {
      {"empty data sends nothing", {}, {}},
      {"one request", hex("F0 7E 7F 06 01 F7"), {hex("F0 7E 7F 06 01 F7")}},
      {"three messages", hex("F0 01 F7 F0 02 F7 F0 03 F7"), {hex("F0 01 F7"), hex("F0 02 F7"), hex("F0 03 F7")}},
      {"a file ending without F7", hex("F0 01 F7 F0 02 03"), {hex("F0 01 F7"), hex("F0 02 03")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MIDI_Module::outputQueue().clear();
    backend.clearSent();
    MIDI_Module::Send_sysex(true, c.data);
    for (int i = 0; i < 5; ++i) advance(50);
    EXPECT_EQ(toInstrument(), c.leaving);
  }
  // After bytes that end in no F7 the next message follows at once.
  MIDI_Module::outputQueue().clear();
  advance(100);
  backend.clearSent();
  MIDI_Module::Send_sysex(true, hex("F0 02 03"));
  MIDI_Module::Send_CC(true, 0x90, 1, 1);
  EXPECT_EQ(toInstrument().size(), 2u);
}

TEST_F(SendTest, TheQueueSaysWhenEverythingHasReachedTheWire) {
  std::vector<std::string> events;
  MIDI_Module::outputQueue().whenDrained([&] { events.push_back("drained at once"); });
  // A paced transfer: send one dump, take the next step only once it is out.
  int sentDumps = 0;
  std::function<void()> step = [&] {
    if (sentDumps == 3) {
      events.push_back("done with " + std::to_string(toInstrument().size()) + " on the wire");
      return;
    }
    ++sentDumps;
    MIDI_Module::Send_sysex(true, hex("F0 01 25 02 00 00 F7"));
    MIDI_Module::Send_sysex(true, hex("F0 01 25 02 00 01 F7"));
    MIDI_Module::outputQueue().whenDrained(step);
  };
  step();
  for (int i = 0; i < 10; ++i) advance(50);
  EXPECT_EQ(events, (std::vector<std::string>{"drained at once", "done with 6 on the wire"}));
}

TEST_F(SendTest, TheQueueSaysWhenAGivenMessageHasLeftAndWhenItsWaitingWasDropped) {
  OutputQueue& queue = MIDI_Module::outputQueue();
  std::vector<std::string> events;
  auto note = [&](const std::string& what) {
    return [&events, what](bool sent) { events.push_back(what + (sent ? " sent" : " dropped")); };
  };
  queue.whenSent(queue.queuedCount(), note("nothing queued"));
  for (int i = 0; i < 3; ++i) {
    MIDI_Module::Send_sysex(true, hex("F0 01 25 02 00 00 F7"));
    queue.whenSent(queue.queuedCount(), note("dump " + std::to_string(i)));
  }
  EXPECT_EQ(events, (std::vector<std::string>{"nothing queued sent", "dump 0 sent"})) << "the first left at once";
  advance(49);
  EXPECT_EQ(events.size(), 2u);
  advance(1);
  EXPECT_EQ(events.back(), "dump 1 sent");
  EXPECT_EQ(toInstrument().size(), 2u) << "told as it reaches the wire, not before";
  queue.clear();
  EXPECT_EQ(events.back(), "dump 2 dropped");
  advance(100);
  EXPECT_EQ(events.size(), 4u) << "each is told once";
}

// A MIDI system that sends a cycle at a time holds what it was handed for a
// while: a message has gone out only once the system has let go of it.
TEST_F(SendTest, AMessageHasGoneOutOnlyOnceTheMidiSystemNoLongerHoldsIt) {
  OutputQueue& queue = MIDI_Module::outputQueue();
  backend.setHolding(true);
  std::vector<std::string> events;
  for (int i = 0; i < 2; ++i) {
    MIDI_Module::Send_CC(true, 0x90, 60 + i, 1);
    queue.whenSent(queue.queuedCount(), [&events, i](bool sent) {
      events.push_back("note " + std::to_string(i) + (sent ? " out" : " dropped"));
    });
  }
  EXPECT_TRUE(queue.idle()) << "both were handed over at once";
  EXPECT_TRUE(events.empty()) << "handed over is not gone out";
  backend.releaseHeld(1);
  QCoreApplication::processEvents();  // the MIDI system tells after its call
  EXPECT_EQ(events, std::vector<std::string>{"note 0 out"});
  backend.releaseHeld(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"note 0 out", "note 1 out"}));
}

// A MIDI system that held messages for the device chosen before drops them
// when another is chosen: each is told as not sent, while a message held
// behind them, for the new device, is told as sent once it goes.
TEST_F(SendTest, AMessageTheMidiSystemDroppedForAChangedOutputIsToldAsNotSent) {
  OutputQueue& queue = MIDI_Module::outputQueue();
  backend.setHolding(true);
  std::vector<std::string> events;
  const auto watch = [&](const std::string& what) {
    queue.whenSent(queue.queuedCount(),
                   [&events, what](bool sent) { events.push_back(what + (sent ? " out" : " dropped")); });
  };
  MIDI_Module::Send_sysex(true, hex("F0 01 25 02 00 00 F7"));
  watch("dump");
  MIDI_Module::Send_CC(true, 0x90, 1, 1);
  watch("note");
  advance(50);
  MIDI_Module::Send_CC(true, 0x80, 1, 0);
  watch("note off");
  ASSERT_EQ(backend.held().size(), 3u);
  backend.dropHeld(2);
  QCoreApplication::processEvents();  // the MIDI system tells after its call
  EXPECT_EQ(events, (std::vector<std::string>{"dump dropped", "note dropped"}));
  backend.releaseHeld(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"dump dropped", "note dropped", "note off out"}));
  EXPECT_EQ(toInstrument(), MessageList{hex("80 01 00")});
}

// What a transfer handed over is withdrawn when it ends: its messages still
// waiting in the queue or held by the MIDI system never go out, and are told
// as dropped, while the single messages around them go out in order.
TEST_F(SendTest, AWithdrawnTransferLeavesNothingBehindAndSingleMessagesGoOn) {
  OutputQueue& queue = MIDI_Module::outputQueue();
  backend.setHolding(true);
  const uint32_t transfer = queue.beginTransfer();
  std::vector<std::string> events;
  const auto dump = [&](int n) {
    {
      const OutputQueue::Marking marking(queue, {transfer});
      MIDI_Module::Send_sysex(true, concat({hex("F0 01 25 02 00"), ByteList{static_cast<uint8_t>(n), 0xF7}}));
    }
    queue.whenSent(queue.queuedCount(), [&events, n](bool sent) {
      events.push_back("dump " + std::to_string(n) + (sent ? " out" : " dropped"));
    });
  };
  dump(0);                                // held by the MIDI system
  MIDI_Module::Send_CC(true, 0x90, 1, 1);  // waits for the rest
  dump(1);                                // waits behind it
  MIDI_Module::Send_CC(true, 0x80, 1, 0);
  ASSERT_EQ(backend.held().size(), 1u);
  ASSERT_EQ(queue.pending(), 3u);

  queue.withdraw(transfer);
  EXPECT_EQ(events, (std::vector<std::string>{"dump 0 dropped", "dump 1 dropped"}));
  EXPECT_TRUE(backend.held().empty());
  advance(50);
  backend.releaseHeld(10);
  EXPECT_EQ(toInstrument(), (MessageList{hex("90 01 01"), hex("80 01 00")}));
  EXPECT_EQ(events.size(), 2u) << "each is told once";
  // Another transfer's messages are not touched by it.
  const uint32_t next = queue.beginTransfer();
  EXPECT_NE(next, transfer);
  {
    const OutputQueue::Marking marking(queue, {next});
    MIDI_Module::Send_sysex(true, hex("F0 01 25 06 F7"));
  }
  queue.withdraw(transfer);
  backend.releaseHeld(10);
  EXPECT_EQ(toInstrument().back(), hex("F0 01 25 06 F7"));
}

// Each message is handed over with the spacing the wire needs before it:
// the rest after a system-exclusive message that went out, or the spacing
// its sender asked for when that is longer.
TEST_F(SendTest, EachMessageIsHandedOverWithTheSpacingItNeedsAfterTheOneBefore) {
  OutputQueue& queue = MIDI_Module::outputQueue();
  struct Step {
    const char* what;
    ByteList bytes;
    int askedMs;
    uint32_t spacingUs;
  };
  const std::vector<Step> steps = {
      {"a first note asks nothing", hex("90 01 01"), 0, 0},
      {"nor a dump after a note", hex("F0 01 25 06 F7"), 0, 0},
      {"the note after a dump, the rest", hex("80 01 00"), 0, 50000},
      {"a dump after a note, what its sender asks", hex("F0 01 25 06 F7"), 211, 211000},
      {"the rest when its sender asks less", hex("F0 01 25 06 F7"), 11, 50000},
      {"the longer of the two", hex("F0 01 25 06 F7"), 70, 70000},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    {
      const OutputQueue::Marking marking(queue, {0, step.askedMs});
      MIDI_Module::Send_Message(false, step.bytes);
    }
    advance(100);
    ASSERT_FALSE(backend.sent().empty());
    const LoopbackBackend::Sent& last = backend.sent().back();
    EXPECT_EQ(last.role, MidiRole::Out);
    EXPECT_EQ(last.bytes, step.bytes);
    EXPECT_EQ(last.mark.spacingUs, step.spacingUs);
  }
}

TEST_F(SendTest, AMessageSentFromInsideASendWaitsItsTurn) {
  // An instrument that answers inside the send: each edit-buffer request
  // brings a dump at once, and showing the dump sends a controller before
  // the queue has finished its own work.
  const ByteList dump = concat({hex("F0 01 25 03"), ZIZ_Zip::PackData(Bytes(256, 0)), hex("F7")});
  backend.onSend = [&](MidiRole role, std::span<const uint8_t> bytes) {
    if (role == MidiRole::Out && bytes.size() == 5 && bytes[3] == 0x06) fromInstrument(dump);
  };
  Doruz_program::displayHandler() = [](const Doruz_program&) { MIDI_Module::Send_CC(true, 0xB0, 7, 1); };
  MIDI_Module::Send_sysex(true, hex("F0 01 25 06 F7"));
  MIDI_Module::Send_CC(true, 0x90, 1, 1);
  MIDI_Module::Send_sysex(true, hex("F0 01 25 06 F7"));
  MIDI_Module::Send_CC(true, 0x80, 1, 0);
  for (int i = 0; i < 4; ++i) advance(50);
  Doruz_program::displayHandler() = nullptr;
  // Messages leave in the order they were handed over: the second answer's
  // controller comes after the note-off that was queued before it was sent.
  EXPECT_EQ(toInstrument(), (MessageList{hex("F0 01 25 06 F7"), hex("B0 07 01"), hex("90 01 01"),
                                         hex("F0 01 25 06 F7"), hex("80 01 00"), hex("B0 07 01")}));
}

TEST_F(SendTest, NothingIsSentOrQueuedWithoutABackendOrAnOpenPort) {
  backend.close(MidiRole::Out);
  backend.close(MidiRole::VirtualSource);
  MIDI_Module::Send_sysex(true, hex("F0 01 25 06 F7"));
  MIDI_Module::Send_CC(true, 0x90, 1, 1);
  EXPECT_TRUE(backend.sent().empty());
  EXPECT_TRUE(MIDI_Module::outputQueue().idle());  // no rest for a message that never left

  MIDI_Module::setBackend(nullptr);
  MIDI_Module::Send_NRPN(1, 1);
  MIDI_Module::Poll();
  EXPECT_TRUE(MIDI_Module::outputQueue().idle());
  EXPECT_EQ(MIDI_Module::Stat(), "Not Connected");
}

TEST_F(SendTest, PollResetsTheStatusAndAsksForTheIdentity) {
  std::vector<std::string> shown;
  midiHooks().setupStatusChanged = [&](const std::string& text) { shown.push_back(text); };
  MIDI_Module::Poll();
  EXPECT_EQ(shown, std::vector<std::string>{"Not Connected"});
  EXPECT_EQ(toInstrument(), MessageList{hex("F0 7E 7F 06 01 F7")});
}

}  // namespace
