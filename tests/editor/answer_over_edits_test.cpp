#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../midi/midi_fixture.h"
#include "core/engine/edits_after_request.h"
#include "core/params/labels.h"
#include "core/params/map_module.h"
#include "core/program/doruz_program.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/engine_wiring.h"
#include "editor/panel/edit_a_con.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "midi/program_send.h"
#include "midi/ziz_midi_module.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_loopback.h"

namespace {

namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;
constexpr int DK = ModuleNew::DesktopModel;
constexpr int Volume = 40;  // a knob of the Desktop's panel
constexpr int Cutoff = 20;  // another

// The editor asks the instrument for a program that lands in the edit buffer
// (the edit buffer on activation, a program picked in a bank list), and the
// musician goes on turning knobs while the answer is on its way. The
// instrument answered with what it had when the request came; the knob turns
// reached it after that. The real panel, engine and output queue over a
// loopback to the emulated instrument, whose answers the test holds back.
class AnswerOverEdits : public MidiFixture {
 protected:
  void SetUp() override {
    MidiFixture::SetUp();
    EngineWiring::install();
    ModuleNew::DORUZ_MODEL = DK;
    MapModule::MphPam(DK);
    Declarations::LoadLabels();
    Declarations::QHEAD = ZIZ_MIDI_Module::headerFor(DK);
    D::EVL_EDIT = newProgram();
    D::EVL_EDIT->SetData(DoruzEmulator::patternProgram(2, 99));
    panel = std::make_unique<EditACon>(nullptr, Engine::Panel::Main);
    panel->SetParametersDK();
    Doruz_program::displayHandler() = [this](const Doruz_program& p) {
      for (int i = 0; i < EditACon::ControlCount; ++i) panel->Par_SetValue(i, p.byte(static_cast<size_t>(i)), false);
    };
    connectEmulator(emulator, backend);
    emulator.editBuffer = DoruzEmulator::patternProgram(0, 7);
    emulator.editBuffer[Volume] = 30;
    emulator.editBuffer[Cutoff] = 50;
    emulator.setSender([this](const Bytes& m) { onTheWay.push_back(m); });
  }
  void TearDown() override {
    Doruz_program::displayHandler() = nullptr;
    MidiFixture::TearDown();
    panel.reset();
  }

  void turn(int index, int value) {
    QelVirCont& knob = panel->ParV[static_cast<size_t>(index)];
    knob.chValue = value;
    knob.Send_Change();
  }
  // The answers held back arrive.
  void answersArrive() {
    const std::vector<Bytes> answers = std::move(onTheWay);
    onTheWay.clear();
    for (const Bytes& m : answers) fromInstrument(m);
  }
  void turnWhileTheAnswerComes(int command, int bank, int slot);
  int shown(int index) const { return panel->ParV[static_cast<size_t>(index)].xValue; }
  int edit(int index) const { return D::EVL_EDIT->byte(static_cast<size_t>(index)); }

  DoruzEmulator emulator{DK};
  std::unique_ptr<EditACon> panel;
  std::vector<Bytes> onTheWay;
};

// Whatever was asked for, the knob turned after the request keeps its value
// on screen and in the edit buffer, which then equals the instrument's; the
// rest of the answer is taken, and a program's bank slot keeps the program as
// stored.
void AnswerOverEdits::turnWhileTheAnswerComes(int command, int bank, int slot) {
  const bool program = command == ZIZ_MIDI_Module::CmdProgramRequest;
  if (program) emulator.banks[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = emulator.editBuffer;
  ZIZ_MIDI_Module::Dump_Reqest(command, bank, slot);
  ASSERT_EQ(onTheWay.size(), 1u);
  const Bytes answered = emulator.editBuffer;
  turn(Volume, 100);
  turn(Volume, 113);
  clock += OutputQueue::SysexRestMs;  // the turns follow the request after its rest
  MIDI_Module::outputQueue().pump();
  ASSERT_EQ(emulator.editBuffer[Volume], 113) << "the instrument took the turns";
  const size_t sent = backend.sentTo(MidiRole::Out).size();

  answersArrive();
  EXPECT_EQ(shown(Volume), 113);
  EXPECT_EQ(edit(Volume), 113);
  EXPECT_EQ(shown(Cutoff), 50) << "the rest comes from the answer";
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.editBuffer) << "the editor holds what the instrument holds";
  EXPECT_EQ(backend.sentTo(MidiRole::Out).size(), sent) << "nothing goes back";
  if (program) {
    EXPECT_EQ(*D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)]->Data(), answered)
        << "the slot keeps the stored program";
  }
}

TEST_F(AnswerOverEdits, AKnobTurnedAfterAskingForTheEditBufferKeepsItsValueWhenTheAnswerComes) {
  turnWhileTheAnswerComes(ZIZ_MIDI_Module::CmdEditBufferRequest, 0, 0);
}

TEST_F(AnswerOverEdits, AKnobTurnedAfterPickingAProgramKeepsItsValueWhenTheProgramComes) {
  turnWhileTheAnswerComes(ZIZ_MIDI_Module::CmdProgramRequest, 1, 9);
}

// Turns the instrument already had when it was asked are in its answer; if
// the musician changed the value on the instrument since, the answer's
// value is the one to show.
TEST_F(AnswerOverEdits, ATurnMadeBeforeTheRequestIsTakenFromTheAnswer) {
  turn(Volume, 100);
  emulator.editBuffer[Volume] = 77;  // turned on the instrument itself
  ZIZ_MIDI_Module::Dump_Reqest(ZIZ_MIDI_Module::CmdEditBufferRequest, 0, 0);
  answersArrive();
  EXPECT_EQ(shown(Volume), 77);
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.editBuffer);
}

// A whole program sent to the instrument's edit buffer after the request (a
// program sent from a list, a Morpher step) is what the instrument plays
// when the answer comes.
TEST_F(AnswerOverEdits, AProgramSentAfterTheRequestIsWhatTheAnswerLeavesOnScreen) {
  ZIZ_MIDI_Module::Dump_Reqest(ZIZ_MIDI_Module::CmdEditBufferRequest, 0, 0);
  Doruz_program other;
  other.SetData(DoruzEmulator::patternProgram(1, 33));
  clock += OutputQueue::SysexRestMs;
  ProgramSend::Send_Edit_Program(other, false);
  clock += OutputQueue::SysexRestMs;
  MIDI_Module::outputQueue().pump();
  ASSERT_EQ(emulator.editBuffer, *other.Data());
  answersArrive();
  EXPECT_EQ(D::EVL_EDIT->GetData(), *other.Data());
}

// A request the instrument never answered is forgotten once its time has
// passed: a dump the instrument sends later of its own is shown as it is,
// without the turns made since that request.
TEST_F(AnswerOverEdits, ARequestLeftUnansweredIsForgottenAndALaterDumpIsShownWhole) {
  emulator.dropRequest(1);
  ZIZ_MIDI_Module::Dump_Reqest(ZIZ_MIDI_Module::CmdEditBufferRequest, 0, 0);
  ASSERT_TRUE(onTheWay.empty());
  clock += EditsAfterRequest::AnswerMs + 1;
  turn(Volume, 100);
  emulator.editBuffer[Volume] = 55;  // then turned on the instrument
  emulator.sendEditBufferDump();
  answersArrive();
  EXPECT_EQ(shown(Volume), 55);
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.editBuffer);
  EXPECT_EQ(EditsAfterRequest::waiting(), 0u);
}

// Sent parameter by parameter (the instrument set to take no edit-buffer
// dumps), a whole program is still what the answer leaves on screen.
TEST_F(AnswerOverEdits, AProgramSentParameterByParameterAfterTheRequestIsWhatTheAnswerLeavesOnScreen) {
  Program_Module::E_FIX = true;
  ZIZ_MIDI_Module::Dump_Reqest(ZIZ_MIDI_Module::CmdEditBufferRequest, 0, 0);
  Bytes sent = emulator.editBuffer;
  sent[Volume] = 90;
  sent[Cutoff] = 70;
  Doruz_program other;
  other.SetData(sent);
  clock += OutputQueue::SysexRestMs;
  ProgramSend::Send_Edit_Program(other, false);
  Program_Module::E_FIX = false;
  clock += OutputQueue::SysexRestMs;
  MIDI_Module::outputQueue().pump();
  ASSERT_EQ(emulator.editBuffer[Volume], other.byte(Volume)) << "the instrument took the parameters";
  answersArrive();
  EXPECT_EQ(shown(Volume), other.byte(Volume));
  EXPECT_EQ(shown(Cutoff), other.byte(Cutoff));
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.editBuffer) << "the editor holds what the instrument holds";
}

// An edit-buffer request the instrument never answered, an hour ago: a brief
// standstill of the MIDI system now does not bring it back. The edit buffer
// the instrument then sends of its own is shown as it is.
TEST_F(AnswerOverEdits, AnHourOldUnansweredRequestStaysForgottenAcrossABriefStandstill) {
  emulator.dropRequest(1);
  ZIZ_MIDI_Module::Dump_Reqest(ZIZ_MIDI_Module::CmdEditBufferRequest, 0, 0);
  ASSERT_TRUE(onTheWay.empty());
  advance(3600 * 1000);
  turn(Volume, 100);
  advance(OutputQueue::SysexRestMs);
  emulator.editBuffer[Volume] = 55;  // then turned on the instrument
  backend.setStandingStill(true);
  advance(600);
  backend.setStandingStill(false);
  emulator.sendEditBufferDump();
  answersArrive();
  EXPECT_EQ(shown(Volume), 55);
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.editBuffer);
}

// The request's time stands while the MIDI system stands still: an answer
// held up by a standstill of any length still takes the turns made after it.
TEST_F(AnswerOverEdits, AnAnswerHeldUpByAStandstillKeepsTheTurnsMadeAfterTheRequest) {
  ZIZ_MIDI_Module::Dump_Reqest(ZIZ_MIDI_Module::CmdEditBufferRequest, 0, 0);
  ASSERT_EQ(onTheWay.size(), 1u);
  turn(Volume, 100);
  advance(OutputQueue::SysexRestMs);
  backend.setStandingStill(true);
  advance(10'000);
  backend.setStandingStill(false);
  advance(EditsAfterRequest::AnswerMs - OutputQueue::SysexRestMs - 100);
  answersArrive();
  EXPECT_EQ(shown(Volume), 100);
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.editBuffer);
}

}  // namespace
