/*
 * Tests for receiving system-exclusive messages from the instrument. SetUp gives each of three
 * banks of 128 slots, and the edit buffer, its own zeroed 256-byte program. It also swaps the
 * display handler and the MIDI hooks for recorders that append text to `events`. Each test feeds
 * bytes either through `fromInstrument`, which goes through the fixture's dispatch and packet
 * assembly, or straight to `ZIZ_MIDI_Module::MIDIExclRec`. It then compares the recorded events,
 * the slot and edit data, the current bank and program, the status text and the `GONOT` flag. The
 * helpers build dumps as a header, the packed 256-byte program and a closing F7.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_zip.h"
#include "midi/midi_hooks.h"
#include "midi/ziz_midi_module.h"
#include "midi_fixture.h"

namespace {

// Each test starts from zeroed programs and an empty `events`, so any recorded text or changed
// byte comes from the message under test.
class SysexDispatchTest : public MidiFixture {
 protected:
  void SetUp() override {
    MidiFixture::SetUp();
    // Picks the Desktop model, so dumps carrying the Keyboard's device byte exercise the
    // cross-model case.
    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    for (int bank = 0; bank < 3; ++bank)
      for (int prog = 0; prog < 128; ++prog) {
        // Each slot gets its own program object, so a write reaching one slot can't show up in
        // another.
        auto p = newProgram();
        p->SetData(Bytes(256, 0));
        Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(prog)] = p;
      }
    // The edit buffer is a separate object from every slot; the test at 108–109 relies on that.
    Declaration_Module::EVL_EDIT = newProgram();
    Declaration_Module::EVL_EDIT->SetData(Bytes(256, 0));
    // Records byte 0 and whether `GONOT` was set while the program was displayed. "quiet" means
    // the flag was raised during display; the tests then check that it is false again afterwards.
    Doruz_program::displayHandler() = [this](const Doruz_program& p) {
      events.push_back("display " + std::to_string(p.byte(0)) + (Declarations::GONOT ? " quiet" : " LOUD"));
    };
    auto& h = midiHooks();
    // Records the whole message's size: a global dump of 4 header bytes, 34 values and F7 shows as
    // "globals 39".
    h.Main_Dump = [this](std::span<const uint8_t> m) { events.push_back("globals " + std::to_string(m.size())); };
    h.warn = [this](const std::string& t) { events.push_back("warn " + t); };
    h.BankList = [this](int b, int p) { events.push_back("row " + std::to_string(b) + "/" + std::to_string(p)); };
    h.bankDumpReceived = [this](int b, int p) { events.push_back("next after " + std::to_string(b) + "/" + std::to_string(p)); };
  }
  // The recorders capture `this`, so the display handler is cleared before the fixture dies; a
  // later call would otherwise reach a destroyed fixture.
  void TearDown() override {
    Doruz_program::displayHandler() = nullptr;
    MidiFixture::TearDown();
  }
  // Byte i is (i*7 + mark) mod 256, except byte 0, which is mark, so the display line shows the
  // mark. For mark 4, byte 1 is 11 and byte 37 is 259+4 = 263 → 7.
  static Bytes programData(uint8_t mark) {
    Bytes data(256);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + mark);
    data[0] = mark;
    return data;
  }
  // Header F0, maker 01, device, command 02, bank, slot, then the packed program and F7: 300 bytes
  // in all according to the length test, so the packed block is 293 bytes. The bank and slot are
  // cast to one byte, so slot 200 goes out as 0xC8.
  static ByteList programDump(uint8_t device, int bank, int slot, uint8_t mark) {
    return concat({{0xF0, 0x01, device, 0x02, static_cast<uint8_t>(bank), static_cast<uint8_t>(slot)},
                   ZIZ_Zip::PackData(programData(mark)), {0xF7}});
  }
  // Command 03 with no bank or slot: 4 header bytes + 293 packed + F7 = 298 bytes. The maker byte
  // can be varied to show that it isn't checked.
  static ByteList editDump(uint8_t device, uint8_t mark, uint8_t maker = 0x01) {
    return concat({{0xF0, maker, device, 0x03}, ZIZ_Zip::PackData(programData(mark)), {0xF7}});
  }
  // Reads a slot's current data through `Data()`; a reference, so it must be compared before the
  // slot is refilled.
  const Bytes& slotData(int bank, int prog) const {
    return *Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(prog)]->Data();
  }

  // Text in call order, so the expected vectors also check the order of row, display and hook
  // calls.
  std::vector<std::string> events;
};

TEST_F(SysexDispatchTest, IdentityRepliesBecomeTheSetupStatusText) {
  struct Case {
    ByteList reply;
    std::string text;
  };
  // Status is reset to this text before every case, so an ignored reply is seen as the status
  // staying unchanged.
  const std::string before = "Not Connected";
  const std::vector<Case> cases = {
      {hex("F0 7E 00 06 02 01 25 01 00 00 21 05 01 00 F7"),
       " ZIZ - Doruz Desktop - Main Software version: 1.2 Voice Software version: 1.5"},
      {hex("F0 7E 00 06 02 01 27 01 00 00 21 05 01 00 F7"),
       " ZIZ - Doruz Keyboard - Main Software version: 2.1 Voice Software version: 1.5"},
      {hex("F0 7E 00 06 02 01 30 01 00 00 21 05 01 00 F7"), "Connected - Device Unknown"},
      {hex("F0 7E 7F 06 01 F7"), before},                            // our own request coming back
      {hex("F0 7E 00 06 02 01 25 01 00 00 21 05 01 F7"), before},    // 14 bytes: too short
      {hex("F0 7E 00 06 03 01 25 01 00 00 21 05 01 00 F7"), before}, // byte 4 is not a reply
  };
  // Byte 6 of the reply chooses the model text (25 and 27 named, 30 unknown). Too short a reply,
  // byte 4 other than 02, and the device's own request echoed back all leave the status alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.reply));
    MIDI_Module::setStat(before);
    fromInstrument(c.reply);
    EXPECT_EQ(MIDI_Module::Stat(), c.text);
  }
}

TEST_F(SysexDispatchTest, DumpsAreFiledByTheirKindAndSplitPacketsAreJoined) {
  // Edit-buffer dump, split 256 + 42 and with the Keyboard's id while the
  // Desktop model is active: only the edit buffer changes.
  const ByteList edit = editDump(0x27, 9);
  // The first 256 bytes alone end without F7, so the assembly holds them and nothing is handled
  // yet.
  fromInstrument(ByteList(edit.begin(), edit.begin() + 256));
  EXPECT_TRUE(events.empty());
  // The remaining 42 bytes complete the dump, and the joined 298 bytes are handled once.
  fromInstrument(ByteList(edit.begin() + 256, edit.end()));
  EXPECT_EQ(events, std::vector<std::string>{"display 9 quiet"});
  EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), programData(9));
  // Slot 0/0 and bank 0 are untouched: an edit-buffer dump writes only the edit buffer.
  EXPECT_EQ(slotData(0, 0), Bytes(256, 0));
  EXPECT_EQ(Program_Module::Cur_SBn, 0);

  // Program dump for bank B slot 5: becomes current, fills the slot and the
  // edit buffer with separate blocks.
  events.clear();
  // A program dump first reports the row (bank 1, slot 5), then displays the program, and makes
  // 1/5 the current selection.
  fromInstrument(programDump(0x25, 1, 5, 4));
  EXPECT_EQ(events, (std::vector<std::string>{"row 1/5", "display 4 quiet"}));
  EXPECT_EQ(Program_Module::Cur_SBn, 1);
  EXPECT_EQ(Program_Module::Cur_SPr, 5);
  EXPECT_EQ(slotData(1, 5), programData(4));
  // Changing the edit buffer after the dump must not reach the slot, which shows the two were
  // filled with separate data blocks.
  Declaration_Module::EVL_EDIT->setByte(3, 99);
  EXPECT_NE(slotData(1, 5)[3], 99);
  // `GONOT` was raised for the display ("quiet") and is put back to false afterwards.
  EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(SysexDispatchTest, MessagesThatAreNotTheInstrumentsOrTooShortChangeNothing) {
  midiHooks().editorStatus = [this](const std::string& t) { events.push_back("status " + t); };
  const Bytes editBefore = Declaration_Module::EVL_EDIT->GetData();
  struct Case {
    const char* what;
    ByteList message;
    std::vector<std::string> seen;
  };
  using E = std::vector<std::string>;
  // Cutting out everything from byte 100 up to the final F7 leaves 100 bytes + F7 = 101, which
  // matches neither dump length.
  ByteList shortDump = programDump(0x25, 0, 0, 1);
  shortDump.erase(shortDump.begin() + 100, shortDump.end() - 1);
  // Bank 3 is outside the table's banks 0–2. Only a dump of 15 bytes or fewer is named on the
  // status line (see 254–255); the others change nothing and report nothing.
  const std::vector<Case> cases = {
      {"request echoed back", hex("F0 01 25 05 00 00 F7"), E{}},
      {"unknown device", concat({hex("F0 01 26 02 00 00"), ZIZ_Zip::PackData(programData(1)), hex("F7")}), E{}},
      {"dump of a wrong length", shortDump, E{}},
      {"program dump for a bank the table does not hold", programDump(0x25, 3, 0, 1), E{}},
      {"very short dump is named on the status line, in no box", hex("F0 01 25 02 F7"),
       E{"status PROGRAM EDIT BUFFER DUMP len:( 5) F0 1 25 2 F7"}},
      {"too short to classify", hex("F0 01 F7"), E{}},
      {"F0 F7", hex("F0 F7"), E{}},
  };
  // Every case is also checked against the edit data taken before the loop, bank 0 and a false
  // flag, so no case may change shared state.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    fromInstrument(c.message);
    EXPECT_EQ(events, c.seen);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), editBefore);
    EXPECT_EQ(Program_Module::Cur_SBn, 0);
    EXPECT_FALSE(Declarations::GONOT);
  }
}

// Slots 128–255 can only come from this direct call, since `programDump` puts them into one byte
// inside the message. None of them may report a row or write a slot.
TEST_F(SysexDispatchTest, ASlotByteOutsideTheBankIsRefusedEvenWhenHandedOverDirectly) {
  // The dispatcher never passes a byte of 0x80 inside a message, but the
  // handler must not trust that: the slot indexes the bank table.
  const Bytes before = slotData(0, 0);
  for (int slot : {128, 200, 255}) {
    events.clear();
    ZIZ_MIDI_Module::MIDIExclRec(programDump(0x25, 0, slot, 9));
    EXPECT_TRUE(events.empty()) << slot;
  }
  EXPECT_EQ(slotData(0, 0), before);
}

// The edit dump carries maker byte 0x00 and is still taken.
TEST_F(SysexDispatchTest, TheMakersByteIsNotTestedButTheAssemblyIsClearedAfterEachHandOff) {
  fromInstrument(editDump(0x25, 3, 0x00));
  EXPECT_EQ(events, std::vector<std::string>{"display 3 quiet"});
  // A stray continuation after a complete dump is not glued onto it and
  // handed on again.
  events.clear();
  // Bytes with no F0 that arrive after a complete dump produce no event: the earlier dump is not
  // re-assembled with them.
  fromInstrument(hex("05 06 F7"));
  EXPECT_TRUE(events.empty());
}

// The global hook gets the 39-byte message both times. The status becomes the on-line text only
// while `Win_MIDI_IO` is 1.
TEST_F(SysexDispatchTest, GlobalDumpsGoToTheGlobalSettingsAndMarkTheInstrumentOnline) {
  const ByteList dump = concat({hex("F0 01 27 0F"), ByteList(34, 0x01), hex("F7")});
  MIDI_Module::setStat("-");
  fromInstrument(dump);
  EXPECT_EQ(MIDI_Module::Stat(), "-") << "the setup window is closed";
  MIDI_Module::Win_MIDI_IO = 1;
  fromInstrument(dump);
  EXPECT_EQ(MIDI_Module::Stat(), "RAVU DEVEZ EVIVIVORARE:  Doruz Keyboard ON-LINE");
  EXPECT_EQ(events, (std::vector<std::string>{"globals 39", "globals 39"}));
}

// While a bank receive is running, the dump fills slot 1/9, reports its row and calls the
// bank-receive hook with the same bank and slot. It neither displays the program nor moves the
// 2/100 selection.
TEST_F(SysexDispatchTest, DuringABankReceiveProgramDumpsGoToTheirSlotsOnly) {
  midiHooks().bankReceiveRunning = [] { return true; };
  Program_Module::Cur_SBn = 2;
  Program_Module::Cur_SPr = 100;
  const Bytes editBefore = Declaration_Module::EVL_EDIT->GetData();
  fromInstrument(programDump(0x25, 1, 9, 6));
  EXPECT_EQ(events, (std::vector<std::string>{"row 1/9", "next after 1/9"}));
  EXPECT_EQ(slotData(1, 9), programData(6));
  EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), editBefore);
  EXPECT_EQ(Program_Module::Cur_SBn, 2);
  EXPECT_EQ(Program_Module::Cur_SPr, 100);
}

// Runs for both starting values of `GONOT`, so restoring the flag can't pass just because it is
// always set to false.
TEST_F(SysexDispatchTest, TheFlagIsPutBackWhenTheDisplayThrows) {
  Doruz_program::displayHandler() = [](const Doruz_program&) { throw std::runtime_error("display failed"); };
  for (const bool before : {false, true}) {
    SCOPED_TRACE(before);
    Declarations::GONOT = before;
    EXPECT_THROW(ZIZ_MIDI_Module::MIDIExclRec(editDump(0x25, 1)), std::runtime_error);
    EXPECT_EQ(Declarations::GONOT, before);
  }
}

// Every request starts with `QHEAD`. Command 5 adds bank and program bytes; 6 and 14 send the
// command alone even when a bank and program are given. An unlisted command (9) resends the last
// kept request, so this case depends on the command 14 case running just before it.
TEST_F(SysexDispatchTest, DumpRequestsCarryTheModelsHeaderAndKeepTheLastRequest) {
  Declarations::QHEAD = hex("F0 01 25");
  struct Case {
    int cmd, bank, program;
    ByteList sent;
  };
  const std::vector<Case> cases = {
      {6, 1, 2, hex("F0 01 25 06 F7")},
      {5, 2, 0, hex("F0 01 25 05 02 00 F7")},
      {14, 0, 0, hex("F0 01 25 0E F7")},
      {9, 0, 0, hex("F0 01 25 0E F7")},  // another command: the kept request again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    backend.clearSent();
    advance(100);
    ZIZ_MIDI_Module::Dump_Reqest(c.cmd, c.bank, c.program);
    // Both the bytes on the wire and `MIDIOutXBuffer` are compared, so the kept copy must equal
    // what was sent.
    EXPECT_EQ(toInstrument(), MessageList{c.sent});
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, c.sent);
  }
}

// The command byte says what a dump is, and each kind counts only at its
// own length: a 300-byte message with command 03 is no edit-buffer dump.
TEST_F(SysexDispatchTest, DumpsAreRoutedByCommandAndTakenOnlyAtTheirOwnLength) {
  // Records status text so that the one case that names a short dump can be told apart from the
  // silent ones.
  midiHooks().editorStatus = [this](const std::string& t) { events.push_back("status " + t); };
  const ByteList program = programDump(0x25, 1, 5, 4);
  const ByteList edit = editDump(0x25, 9);
  // Byte 3 is the command, so swapping it keeps a valid length but the wrong kind.
  auto withCommand = [](ByteList m, uint8_t cmd) {
    m[3] = cmd;
    return m;
  };
  // Drops the F7, pads with zeros or cuts to n-1 bytes, then appends F7. For example,
  // `resized(edit, 16)` keeps 15 bytes plus F7.
  auto resized = [](ByteList m, size_t n) {
    m.pop_back();
    m.resize(n - 1, 0x00);
    m.push_back(0xF7);
    return m;
  };
  using E = std::vector<std::string>;
  struct Case {
    const char* what;
    ByteList message;
    E seen;
  };
  // 298 and 300 are each taken only with their own command. Lengths one off either way, and
  // commands swapped between the two lengths, are refused. 15 bytes is the longest message still
  // named on the status line.
  const std::vector<Case> cases = {
      {"program dump, 300 bytes", program, E{"row 1/5", "display 4 quiet"}},
      {"edit-buffer dump, 298 bytes", edit, E{"display 9 quiet"}},
      {"300 bytes with command 03", withCommand(program, 0x03), E{}},
      {"298 bytes with command 02", withCommand(edit, 0x02), E{}},
      {"program dump of 299 bytes", resized(program, 299), E{}},
      {"program dump of 301 bytes", resized(program, 301), E{}},
      {"edit-buffer dump of 297 bytes", resized(edit, 297), E{}},
      {"edit-buffer dump of 300 bytes", resized(edit, 300), E{}},
      {"16 bytes: not named", resized(edit, 16), E{}},
      {"15 bytes: named on the status line", resized(edit, 15),
       E{"status PROGRAM EDIT BUFFER DUMP len:( 15) " + ZIZ_MIDI_Module::Display_Excl(resized(edit, 15))}},
  };
  // The first two cases write the edit buffer and slot 1/5, so both are zeroed again before each
  // case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Declaration_Module::EVL_EDIT->SetData(Bytes(256, 0));
    Declaration_Module::EVL_PROG[1][5]->SetData(Bytes(256, 0));
    events.clear();
    fromInstrument(c.message);
    EXPECT_EQ(events, c.seen);
    // The data is checked only for refused cases; the accepted ones are known to write.
    if (c.seen.empty()) {
      EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), Bytes(256, 0));
      EXPECT_EQ(slotData(1, 5), Bytes(256, 0));
    }
  }
}

// The live path reads with the checked parsers: a byte with its top bit set
// between F0 and F7 spoils the whole message, whichever message it is.
TEST_F(SysexDispatchTest, AMessageWithATopBitByteInsideChangesNothing) {
  // Top-bit bytes are placed inside the packed data of a program dump, in the packed data of an
  // edit dump, in the identity reply's byte 11 and in a global value.
  ByteList program = programDump(0x25, 0, 3, 4);
  program[100] = 0x81;
  ByteList edit = editDump(0x27, 9);
  edit[5] = 0xC0;
  ByteList reply = hex("F0 7E 00 06 02 01 25 01 00 00 21 85 01 00 F7");
  ByteList global = concat({hex("F0 01 25 0F"), ByteList(34, 0x01), hex("F7")});
  global[20] = 0x90;
  // With the setup window open, an accepted global dump would change the status, so an unchanged
  // "-" shows the dump was refused.
  MIDI_Module::Win_MIDI_IO = 1;
  for (const ByteList* m : {&program, &edit, &reply, &global}) {
    MIDI_Module::setStat("-");
    events.clear();
    ZIZ_MIDI_Module::MIDIExclRec(*m);
    EXPECT_TRUE(events.empty()) << m->size();
    EXPECT_EQ(MIDI_Module::Stat(), "-") << m->size();
  }
  EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), Bytes(256, 0));
  EXPECT_EQ(slotData(0, 3), Bytes(256, 0));
}

TEST_F(SysexDispatchTest, AGlobalDumpWithAValueHalfAbove15IsNotPassedOn) {
  MIDI_Module::Win_MIDI_IO = 1;
  struct Case {
    uint8_t half;
    bool passed;
  };
  // Every one of the 34 bytes carries the same value: 0x0F is passed on, while 0x10 and above are
  // refused as a whole.
  for (const Case& c : {Case{0x0F, true}, Case{0x10, false}, Case{0x7F, false}}) {
    events.clear();
    MIDI_Module::setStat("-");
    fromInstrument(concat({hex("F0 01 25 0F"), ByteList(34, c.half), hex("F7")}));
    EXPECT_EQ(events, c.passed ? std::vector<std::string>{"globals 39"} : std::vector<std::string>{}) << int(c.half);
    EXPECT_EQ(MIDI_Module::Stat() != "-", c.passed) << int(c.half);
  }
}

TEST_F(SysexDispatchTest, AProgramDumpTheTransfersDropChangesNothing) {
  std::vector<std::tuple<int, int, int>> asked;
  // The hook sees device, bank and slot before anything is written. Returning true drops the dump
  // with no row, display or selection change.
  midiHooks().dropProgramDump = [&](int device, int bank, int program) {
    asked.emplace_back(device, bank, program);
    return true;
  };
  fromInstrument(programDump(0x27, 2, 17, 4));
  EXPECT_EQ(asked, (std::vector<std::tuple<int, int, int>>{{0x27, 2, 17}}));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(slotData(2, 17), Bytes(256, 0));
  EXPECT_EQ(Program_Module::Cur_SBn, 0);
  // An edit-buffer dump doesn't consult the drop hook and is still displayed.
  fromInstrument(editDump(0x25, 9));
  EXPECT_EQ(events, std::vector<std::string>{"display 9 quiet"}) << "only program dumps are dropped";
}

}  // namespace
