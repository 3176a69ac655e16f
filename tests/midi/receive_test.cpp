/*
 * Tests what happens to messages from the instrument. NRPN changes are queued in PRMC and applied
 * later, in arrival order, by one drain run on tick with GONOT held. Bank and program selections
 * are recorded at once and applied in the same drain. Notes go straight to the piano and step
 * editor. The tests also cover the queue's capacity, restoring the flag when the engine throws,
 * and the application timer. SetUp maps two NRPNs with ranges and fills every slot with a record
 * naming its own bank and program. Each hook logs whether GONOT was set at that moment.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <stdexcept>

#include "core/params/map_module.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "midi/midi_app_timers.h"
#include "midi/midi_hooks.h"
#include "midi_fixture.h"

namespace {

// Received changes as the engine, the global settings, the piano and the
// step editor see them, each with the screen-update flag at that moment.
class ReceiveTest : public MidiFixture {
 protected:
  void SetUp() override {
    MidiFixture::SetUp();
    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    MapModule::clear();
    // NRPN 1 maps to position 5 with range 10 to 20, and position 150 has a maximum of 126. These
    // are used by the clamping and step cases.
    MapModule::PAMP[20] = 33;  // NRPN 20 is data position 33
    MapModule::PAMP[1] = 5;
    Declaration_Module::sp_min[33] = 0;
    Declaration_Module::sp_max[33] = 100;
    Declaration_Module::sp_min[5] = 10;
    Declaration_Module::sp_max[5] = 20;
    Declaration_Module::sp_max[150] = 126;
    auto& h = midiHooks();
    h.receiveParam = [this](int i, int v) { log("param " + std::to_string(i) + "=" + std::to_string(v)); };
    h.MAIN_ParameterMapDK = [this](int n, int v) { log("globalDK " + std::to_string(n) + "=" + std::to_string(v)); };
    h.MAIN_ParameterMapKB = [this](int n, int v) { log("globalKB " + std::to_string(n) + "=" + std::to_string(v)); };
    h.NoteON = [this](int n) { log("piano on " + std::to_string(n)); };
    h.NoteOFF = [this](int n) { log("piano off " + std::to_string(n)); };
    h.ChangeByKey = [this](int n) { log("step key " + std::to_string(n)); };
    h.editorStatus = [this](const std::string& t) { status = t; };
    for (int bank = 0; bank < 3; ++bank)
      for (int prog = 0; prog < 128; ++prog) {
        auto p = newProgram();
        Bytes data(256, 0);
        // Bytes 0 and 1 let the display log name the slot a program came from.
        data[0] = static_cast<uint8_t>(bank);  // the record says which slot it is
        data[1] = static_cast<uint8_t>(prog);
        p->SetData(data);
        Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(prog)] = p;
      }
    Declaration_Module::EVL_EDIT = newProgram();
    // 0xEE fill makes an untouched edit buffer differ from any slot's data.
    Declaration_Module::EVL_EDIT->SetData(Bytes(256, 0xEE));
    Doruz_program::displayHandler() = [this](const Doruz_program& p) {
      log("display slot " + std::to_string(p.byte(0)) + "/" + std::to_string(p.byte(1)));
    };
  }
  void TearDown() override {
    Doruz_program::displayHandler() = nullptr;
    MapModule::clear();
    MidiFixture::TearDown();
  }
  void log(const std::string& what) { events.push_back(what + (Declarations::GONOT ? " (quiet)" : " (LOUD)")); }
  // Builds twelve bytes: controller 99 and 98 carry the number's high and low 7 bits, then 6 and
  // 38 carry the value's. For example, nrpn(20, 64) gives 99=0, 98=20, 6=0 and 38=64.
  static ByteList nrpn(int number, int value, int channel = 0) {
    const auto s = static_cast<uint8_t>(0xB0 + channel);
    return {s, 99, static_cast<uint8_t>(number / 128), s, 98, static_cast<uint8_t>(number % 128),
            s, 6,  static_cast<uint8_t>(value / 128),  s, 38, static_cast<uint8_t>(value % 128)};
  }

  std::vector<std::string> events;
  std::string status;
};

TEST_F(ReceiveTest, ParameterChangesAreQueuedAndAppliedByOneDrainWithTheFlagHeld) {
  struct Case {
    const char* what;
    int model;
    std::vector<ByteList> packets;
    std::vector<std::string> applied;
  };
  using E = std::vector<std::string>;
  // Clamping: 300 becomes 100 at position 33's maximum, and 3 rises to 10 at position 5's minimum.
  // Position 150 is written by its own number and clamped to 126. Numbers outside the sound, step
  // and global ranges apply nothing.
  const std::vector<Case> cases = {
      {"four controllers in separate packets", 37, {hex("B0 63 00"), hex("B0 62 14"), hex("B0 06 00"), hex("B0 26 40")},
       E{"param 33=64 (quiet)"}},
      {"four controllers in one packet", 37, {nrpn(20, 64)}, E{"param 33=64 (quiet)"}},
      {"running status, any channel", 37, {hex("B5 63 00 62 14 06 00 26 40")}, E{"param 33=64 (quiet)"}},
      {"value clamped to the parameter's range", 37, {nrpn(20, 300), nrpn(1, 3)}, E{"param 33=100 (quiet)", "param 5=10 (quiet)"}},
      {"unmapped sound parameter ignored", 37, {nrpn(21, 5)}, E{}},
      {"sequencer step by its own position", 39, {nrpn(150, 200)}, E{"param 150=126 (quiet)"}},
      {"numbers between the ranges ignored", 37, {nrpn(117, 1), nrpn(119, 1), nrpn(184, 1), nrpn(383, 1), nrpn(511, 1)}, E{}},
      {"Desktop global parameter", 37, {nrpn(390, 5)}, E{"globalDK 390=5 (quiet)"}},
      {"Desktop has no globals above 406", 37, {nrpn(406, 1), nrpn(407, 1)}, E{"globalDK 406=1 (quiet)"}},
      {"Keyboard global parameter", 39, {nrpn(390, 5), nrpn(410, 2)}, E{"globalKB 390=5 (quiet)", "globalKB 410=2 (quiet)"}},
      {"unknown model routes nothing", 0, {nrpn(20, 5)}, E{}},
      {"a burst is applied in arrival order", 37, {nrpn(20, 1), nrpn(1, 15), nrpn(20, 2)},
       E{"param 33=1 (quiet)", "param 5=15 (quiet)", "param 33=2 (quiet)"}},
      {"clock, sensing, bend and aftertouch change nothing", 37, {hex("F8 FE E0 00 40 D0 10 A0 3C 10")}, E{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    ModuleNew::DORUZ_MODEL = c.model;
    for (const auto& p : c.packets) fromInstrument(p);
    // Receipt only queues. tick runs the drain, after which the queue is empty and GONOT is false
    // again.
    EXPECT_TRUE(events.empty()) << "nothing is applied on receipt";
    tick();
    EXPECT_EQ(events, c.applied);
    EXPECT_EQ(MIDI_Module::PRMC().Count(), 0);
    EXPECT_FALSE(Declarations::GONOT);
  }
}

TEST_F(ReceiveTest, StatusLineShowsTheNumberAsReceived) {
  fromInstrument(nrpn(20, 64));
  tick();
  EXPECT_EQ(status, "Rec. NRPN Index: 20 Val: 64");
}

TEST_F(ReceiveTest, EveryReceivedChangeIsShownEvenWhenItAppliesToNothing) {
  struct Case {
    const char* what;
    int model, number, value;
    bool applied;
  };
  const std::vector<Case> cases = {
      {"mapped sound parameter", 37, 20, 64, true},
      {"unmapped sound parameter", 37, 21, 5, false},
      {"number between the ranges", 39, 300, 7, false},
      {"model neither Desktop nor Keyboard", 0, 20, 64, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    status.clear();
    ModuleNew::DORUZ_MODEL = c.model;
    fromInstrument(nrpn(c.number, c.value));
    tick();
    EXPECT_EQ(!events.empty(), c.applied);
    EXPECT_EQ(status, "Rec. NRPN Index: " + std::to_string(c.number) + " Val: " + std::to_string(c.value));
  }
}

TEST_F(ReceiveTest, ALoneDataEntryLowRepeatsTheLastNumberWithTheNewLowPart) {
  fromInstrument(nrpn(20, 130));
  // A lone controller 38 reuses number 20 and the last high value part 1, so it gives 1 * 128 + 5
  // = 133.
  fromInstrument(hex("B0 26 05"));
  tick();
  EXPECT_EQ(events, (std::vector<std::string>{"param 33=100 (quiet)", "param 33=100 (quiet)"}));
  // 1*128+5 = 133 clamps to 100 as well; check the raw pair in the status line
  EXPECT_EQ(status, "Rec. NRPN Index: 20 Val: 133");
}

TEST_F(ReceiveTest, ProgramSelectionsAndParameterChangesOfOneTickAreAllAppliedInOrder) {
  struct Case {
    const char* what;
    std::vector<ByteList> packets;
    std::vector<std::string> applied;
    int bank, program;
  };
  using E = std::vector<std::string>;
  // Cur_SPr starts at 3. The case with only a bank-select high byte expects program 1, left by the
  // case before, since no case resets the program.
  Program_Module::Cur_SPr = 3;
  const std::vector<Case> cases = {
      {"bank select then program change in separate packets", {hex("B0 20 01"), hex("C0 07")},
       E{"display slot 1/7 (quiet)"}, 1, 7},
      {"bank select and program change in one packet", {hex("B0 20 02 C0 05")}, E{"display slot 2/5 (quiet)"}, 2, 5},
      {"bank select above 2 is ignored", {hex("B0 20 03"), hex("C0 01")}, E{"display slot 0/1 (quiet)"}, 0, 1},
      {"bank select high byte is ignored", {hex("B0 00 01")}, E{}, 0, 1},
      {"program change then NRPN", {hex("C0 09"), nrpn(20, 7)}, E{"display slot 0/9 (quiet)", "param 33=7 (quiet)"}, 0, 9},
      {"NRPN then program change", {nrpn(20, 7), hex("C1 0A")}, E{"param 33=7 (quiet)", "display slot 0/10 (quiet)"}, 0, 10},
      {"program change, NRPN, program change", {hex("C0 0B"), nrpn(20, 8), hex("C0 0C")},
       E{"display slot 0/11 (quiet)", "param 33=8 (quiet)", "display slot 0/12 (quiet)"}, 0, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts at bank 0. Bank select values above 2 are ignored, so "bank select above 2"
    // stays at bank 0.
    Program_Module::Cur_SBn = 0;
    events.clear();
    for (const auto& p : c.packets) fromInstrument(p);
    EXPECT_EQ(Program_Module::Cur_SBn, c.bank) << "selections are recorded at once";
    EXPECT_EQ(Program_Module::Cur_SPr, c.program);
    tick();
    EXPECT_EQ(events, c.applied);
  }
  // The edit buffer is a copy of the slot, not the slot itself.
  EXPECT_NE(Declaration_Module::EVL_EDIT, Declaration_Module::EVL_PROG[0][12]);
  EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), Declaration_Module::EVL_PROG[0][12]->GetData());
}

TEST_F(ReceiveTest, AFullQueueDropsFurtherChangesAndTheNextDrainTakesTheRest) {
  ByteList burst;
  // Capacity + 5 changes arrive in one packet. Only Capacity fit in the queue, so the first drain
  // applies Capacity changes, the last with value (Capacity - 1) % 100.
  for (int i = 0; i < ColClass::Capacity + 5; ++i) {
    const ByteList one = nrpn(20, i % 100);
    burst.insert(burst.end(), one.begin(), one.end());
  }
  fromInstrument(burst);
  EXPECT_EQ(MIDI_Module::PRMC().Count(), ColClass::Capacity);
  tick();
  EXPECT_EQ(events.size(), static_cast<size_t>(ColClass::Capacity));
  EXPECT_EQ(events.back(), "param 33=" + std::to_string((ColClass::Capacity - 1) % 100) + " (quiet)");
}

TEST_F(ReceiveTest, TheFlagIsRestoredAfterTheDrainEvenWhenTheEngineThrows) {
  // GONOT must come back to what it was before the drain, whether that was false or true. The
  // throw leaves changes in the queue, so it is cleared for the next round.
  for (const bool before : {false, true}) {
    SCOPED_TRACE(before);
    Declarations::GONOT = before;
    midiHooks().receiveParam = [](int, int) { throw std::runtime_error("engine failed"); };
    fromInstrument(nrpn(20, 1));
    EXPECT_THROW(tick(), std::runtime_error);
    EXPECT_EQ(Declarations::GONOT, before);
    MIDI_Module::PRMC().clear();
  }
}

TEST_F(ReceiveTest, NotesAreShownOnThePianoAndFedToTheStepEditor) {
  struct Case {
    const char* what;
    bool pianoOpen, stepEditorOpen;
    ByteList packet;
    std::vector<std::string> seen;
  };
  using E = std::vector<std::string>;
  // Channel 2 is global here, so 92 and 82 match while 93 does not. Notes apply on receipt without
  // a tick, so GONOT is not held and they log LOUD.
  Key_Piano_Module::MIDI_CH = 2;
  const std::vector<Case> cases = {
      {"note on, global channel", true, false, hex("92 3C 64"), E{"piano on 60 (LOUD)"}},
      {"note on, other channel", true, false, hex("93 3C 64"), E{}},
      {"note off, global channel", true, true, hex("82 3C 00"), E{"piano off 60 (LOUD)"}},
      {"velocity 0 is a note off and never a step", true, true, hex("92 3C 00"), E{"piano off 60 (LOUD)"}},
      {"piano never opened", false, false, hex("92 3C 64"), E{}},
      {"step editor takes notes of every channel", true, true, hex("95 40 64"), E{"step key 64 (LOUD)"}},
      {"running status notes", true, false, hex("92 3C 64 3E 64 3C 00"),
       E{"piano on 60 (LOUD)", "piano on 62 (LOUD)", "piano off 60 (LOUD)"}},
      {"a note cut short is dropped", true, true, hex("92 3C"), E{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reinstalling the backend drops the note left unfinished by the "cut short" case.
    MIDI_Module::setBackend(&backend);  // forget a half message of the case before
    events.clear();
    Key_Piano_Module::VPiano_Win = c.pianoOpen ? 1 : 0;
    Program_Module::SeqEdit_Win = c.stepEditorOpen;
    fromInstrument(c.packet);
    EXPECT_EQ(events, c.seen);
  }
}

TEST_F(ReceiveTest, TheApplicationTimerAppliesTheQueueFromTheEventLoop) {
  fromInstrument(nrpn(20, 64));
  EXPECT_TRUE(MidiAppTimers::instance().PArMIDITimer().isActive());
  // The timer starts when a change is queued. The loop waits up to 200 × 5 ms for the event loop
  // to run the drain, and the timer stops once the queue is empty.
  for (int i = 0; i < 200 && events.empty(); ++i) QTest::qWait(5);
  EXPECT_EQ(events, std::vector<std::string>{"param 33=64 (quiet)"});
  EXPECT_FALSE(MidiAppTimers::instance().PArMIDITimer().isActive());
}

}  // namespace
