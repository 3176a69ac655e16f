/*
 * Drives edits and received NRPNs through the real editor panel, the parameter engine, MIDI_Module
 * and a LoopbackBackend. It checks the byte stored in the edit buffer, what the control shows and
 * the exact messages on the output. The fixture's start() wires everything for one model and
 * clears the backend's record, so wire() returns only what the test caused. receive() injects an
 * NRPN on the instrument input and runs the parameter timer's action to process it. Further tests
 * cover switch exclusion, linked envelopes, numbers outside the map and where the note picker
 * opens.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/value_menus/value_popup.h"
#include "controls/control_links.h"
#include "controls/env_class.h"
#include "core/engine/engine_state.h"
#include "core/engine/param_engine.h"
#include "core/params/labels.h"
#include "core/params/map_module.h"
#include "core/program/doruz_program.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "editor/engine_wiring.h"
#include "editor/panel/edit_a_con.h"
#include "midi/loopback_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/receive_dispatcher.h"

namespace {

using Messages = std::vector<std::vector<uint8_t>>;
constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;
constexpr uint8_t Channel = 3;

// Four control changes on channel 3 (status 0xB3): controllers 99 and 98 carry the number's high
// and low seven bits, and 6 and 38 carry the value's; number 300 gives 2 and 44.
Messages nrpnOnWire(int number, int value) {
  const uint8_t s = 0xB0 + Channel;
  return {{s, 99, static_cast<uint8_t>(number >> 7)},
          {s, 98, static_cast<uint8_t>(number & 127)},
          {s, 6, static_cast<uint8_t>(value >> 7)},
          {s, 38, static_cast<uint8_t>(value & 127)}};
}

// Stands in for the value menu: present returns answer without showing anything, and answer is -1
// until a test sets it.
class AnswersWith : public MenuPresenter {
 public:
  int32_t answer = -1;
  int32_t present(const ValueMenus::MenuItem&, QPoint) override { return answer; }
};

// The whole road on the real pieces: a control of a real program panel, the
// engine, MIDI_Module and the loopback backend; received bytes through the
// dispatcher and the parameter timer's action.
class EngineWire : public testing::Test {
 protected:
  LoopbackBackend backend;
  AnswersWith menus;
  std::unique_ptr<EditACon> panel;

  // Sets the model and its map before the labels and the panel are built, and zeroes all
  // ProgramDataSize bytes of the edit buffer. The backend's record is cleared last, so setup
  // traffic is not counted.
  void start(int model) {
    backend.openAll();
    MIDI_Module::setBackend(&backend);
    EngineWiring::install();
    ValuePopup::setPresenter(&menus);
    ModuleNew::DORUZ_MODEL = model;
    MapModule::MphPam(model);
    Declarations::LoadLabels();
    Declaration_Module::EVL_EDIT = newProgram();
    Declaration_Module::EVL_EDIT->SetData(Bytes(Doruz_program::ProgramDataSize, 0));
    panel = std::make_unique<EditACon>(nullptr, Engine::Panel::Main);
    if (model == DK) panel->SetParametersDK();
    else panel->SetParametersKB();
    // Outgoing messages use this channel, which is why nrpnOnWire builds status 0xB3.
    Key_Piano_Module::MIDI_CH = Channel;
    backend.clearSent();
  }
  // gtest calls this after each test; the looping tests also call it by hand before start runs
  // again. It detaches the presenter and backend, which are members of this fixture.
  void TearDown() override {
    ValuePopup::setPresenter(nullptr);
    MIDI_Module::setBackend(nullptr);
    panel.reset();
  }
  Messages wire() const { return backend.sentTo(MidiRole::Out); }
  int byte(int index) const { return Declaration_Module::EVL_EDIT->byte(static_cast<size_t>(index)); }
  // Received NRPNs come in on channel 1 (status 0xB0); number 150 with value 33 sends 99/1, 98/22,
  // 6/0 and 38/33.
  void receive(int number, int value) {
    for (auto [controller, data] : {std::pair{99, number >> 7}, {98, number & 127}, {6, value >> 7}, {38, value & 127}})
      backend.inject(MidiRole::InstrumentIn, {0xB0, static_cast<uint8_t>(controller), static_cast<uint8_t>(data)});
    MIDI_Module::PArMIDITimer_Action();
  }
};

enum class Edit { Knob, Led, ValueBox, EnvelopeHandle, SequencerStep, StepEditor };

struct EditCase {
  const char* what;
  int model;
  Edit edit;
  int dataIndex;
  int value;  // the knob's new value, the menu's answer, the handle's position
  int nrpn;   // what must go out
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class EngineWireEdit : public EngineWire, public testing::WithParamInterface<EditCase> {};

TEST_P(EngineWireEdit, OneEditOneByteOneFourMessageNrpn) {
  const EditCase& c = GetParam();
  start(c.model);
  menus.answer = c.value;
  // Only data indexes up to 110 have a panel control; sequencer steps such as 157 and 183 are
  // checked by byte and message alone.
  QelVirCont* control = c.dataIndex <= 110 ? &panel->ParV[static_cast<size_t>(c.dataIndex)] : nullptr;
  switch (c.edit) {
    case Edit::Knob:
      control->chValue = c.value;
      control->Send_Change();
      break;
    case Edit::Led:
      // A press toggles the LED from the zeroed 0 to 1.
      control->MouseDown(2, 2);
      break;
    case Edit::ValueBox:
      // Press and release open the value menu, which AnswersWith answers with the case's value.
      control->MouseDown(5, 5);
      control->MouseUp(5, 5);
      break;
    case Edit::EnvelopeHandle:
      panel->Env1->ValueChangedX(4, c.value);  // the amplifier's release point
      break;
    case Edit::SequencerStep:
      ControlLinks::sendParamChange(1, c.dataIndex, 0, c.dataIndex, c.value);
      break;
    case Edit::StepEditor:
      ModuleNew::SendParamChange(1, c.dataIndex, 0, c.dataIndex, c.value, true);
      break;
  }
  // One edit must send exactly one four-message NRPN and nothing else.
  EXPECT_EQ(wire(), nrpnOnWire(c.nrpn, c.value));
  EXPECT_EQ(byte(c.dataIndex), c.value);
  if (control) {
    EXPECT_EQ(control->xValue, c.value) << "the control shows what the engine stored";
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothModels, EngineWireEdit,
    testing::Values(EditCase{"Desktop volume knob", DK, Edit::Knob, 40, 100, 29},
                    EditCase{"Keyboard filter frequency knob", KB, Edit::Knob, 20, 164, 15},
                    EditCase{"Desktop oscillator sync LED", DK, Edit::Led, 12, 1, 10},
                    EditCase{"Keyboard unison LED", KB, Edit::Led, 95, 1, 99},
                    EditCase{"Desktop glide mode value box", DK, Edit::ValueBox, 13, 2, 11},
                    EditCase{"Keyboard LFO 1 destination value box", KB, Edit::ValueBox, 45, 44, 40},
                    EditCase{"Desktop amplifier release handle", DK, Edit::EnvelopeHandle, 39, 90, 36},
                    EditCase{"Keyboard amplifier release handle", KB, Edit::EnvelopeHandle, 39, 3, 36},
                    EditCase{"Desktop sequencer step", DK, Edit::SequencerStep, 157, 60, 157},
                    EditCase{"Keyboard step editor", KB, Edit::StepEditor, 183, 126, 183}));

struct ReceiveCase {
  const char* what;
  int model;
  int number, value;
  int dataIndex, stored;
};
void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.what; }

class EngineWireReceive : public EngineWire, public testing::WithParamInterface<ReceiveCase> {};

TEST_P(EngineWireReceive, ByteAndControlFollowAndNothingGoesBack) {
  const ReceiveCase& c = GetParam();
  start(c.model);
  receive(c.number, c.value);
  // The stored byte and the control follow the received value; nothing is echoed back, and GONOT
  // is clear again afterwards.
  EXPECT_EQ(byte(c.dataIndex), c.stored);
  if (c.dataIndex <= 110) {
    EXPECT_EQ(panel->ParV[static_cast<size_t>(c.dataIndex)].xValue, c.stored);
  }
  EXPECT_TRUE(wire().empty());
  EXPECT_FALSE(Declarations::GONOT);
}

INSTANTIATE_TEST_SUITE_P(BothModels, EngineWireReceive,
                         testing::Values(ReceiveCase{"Desktop tempo", DK, 91, 120, 95, 120},
                                         ReceiveCase{"Keyboard tempo", KB, 91, 140, 101, 140},
                                         ReceiveCase{"Keyboard unison", KB, 99, 1, 95, 1},
                                         ReceiveCase{"Desktop filter amount above its range", DK, 20, 300, 25, 254},
                                         ReceiveCase{"Desktop step", DK, 150, 33, 150, 33},
                                         ReceiveCase{"Keyboard envelope 3 release", KB, 64, 77, 69, 77}));

TEST_F(EngineWire, ReceivedSwitchExclusionOnTheKeyboardSendsNothing) {
  start(KB);
  // The sequencer switch starts on; receiving NRPN 100 with 1 sets byte 104, and the exclusion
  // clears byte 106 and its control without sending.
  Declaration_Module::EVL_EDIT->setByte(106, 1);
  receive(100, 1);  // arpeggiator on
  EXPECT_EQ(byte(104), 1);
  EXPECT_EQ(byte(106), 0);
  EXPECT_EQ(panel->ParV[106].xValue, 0);
  EXPECT_TRUE(wire().empty());
}

// One received batch: a global parameter first, then the Keyboard's sequencer
// switch on while the arpeggiator runs. The flag holds for the whole batch,
// so the exclusion's nested change stays off the wire.
TEST_F(EngineWire, ReceivedBatchWithAGlobalFirstHoldsTheFlagAndSendsNothing) {
  start(KB);
  Declaration_Module::EVL_EDIT->setByte(104, 1);
  std::vector<bool> flagSeen;
  // Both hooks record GONOT at each call; the receive hook forwards to the engine function it
  // replaced, so the values are still applied.
  midiHooks().MAIN_ParameterMapKB = [&](int, int) { flagSeen.push_back(Declarations::GONOT); };
  const auto engine = midiHooks().receiveParam;
  midiHooks().receiveParam = [&](int dataIndex, int value) {
    flagSeen.push_back(Declarations::GONOT);
    engine(dataIndex, value);
  };
  // Both NRPNs are injected before one timer action, so they are processed as one batch: NRPN 400
  // first, then 101.
  for (auto [number, value] : {std::pair{400, 3}, {101, 1}})
    for (auto [controller, data] : {std::pair{99, number >> 7}, {98, number & 127}, {6, value >> 7}, {38, value & 127}})
      backend.inject(MidiRole::InstrumentIn, {0xB0, static_cast<uint8_t>(controller), static_cast<uint8_t>(data)});
  MIDI_Module::PArMIDITimer_Action();
  // Exactly two hook calls, each seeing GONOT held.
  EXPECT_EQ(flagSeen, (std::vector<bool>{true, true}));
  EXPECT_EQ(byte(106), 1);
  EXPECT_EQ(byte(104), 0);
  EXPECT_EQ(panel->ParV[104].xValue, 0);
  EXPECT_TRUE(wire().empty());
  EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(EngineWire, SentSwitchExclusionPutsTheOtherSwitchOffFirst) {
  start(DK);
  // On the Desktop, switching this LED on sends NRPN 100 with 0 before its own NRPN 101 with 1.
  panel->ParV[100].MouseDown(2, 2);  // the sequencer LED, now on
  Messages expected = nrpnOnWire(100, 0);
  for (auto& m : nrpnOnWire(101, 1)) expected.push_back(m);
  EXPECT_EQ(wire(), expected);
}

TEST_F(EngineWire, NumbersOutsideTheMapChangeNothing) {
  start(DK);
  const Bytes before = Declaration_Module::EVL_EDIT->GetData();
  // 16383 is the largest 14-bit number; none of these numbers may change a byte or send anything.
  for (int number : {28, 300, 999, 16383}) receive(number, 64);
  // a lone data-entry LSB once the collector holds no number (as after the
  // editor window is built)
  MIDI_Module::PAR_MSB = MIDI_Module::PAR_LSB = 255;
  backend.inject(MidiRole::InstrumentIn, {0xB0, 38, 5});
  MIDI_Module::PArMIDITimer_Action();
  EXPECT_EQ(Declaration_Module::EVL_EDIT->GetData(), before);
  EXPECT_TRUE(wire().empty());
}

TEST_F(EngineWire, LinkedEnvelopeEditSendsTwelveMessagesInTableOrder) {
  start(DK);
  // With envelopes linked, one filter release move also moves the other two graphs. NRPNs 26, 36
  // and 64, each with value 20, make twelve messages, and controls 31, 39 and 68 show 20.
  ModuleNew::SYNCenv = true;
  panel->Env0->ValueChangedX(4, 20);  // filter release point
  Messages expected;
  for (int number : {26, 36, 64})
    for (auto& m : nrpnOnWire(number, 20)) expected.push_back(m);
  EXPECT_EQ(wire(), expected);
  for (int index : {31, 39, 68}) EXPECT_EQ(panel->ParV[static_cast<size_t>(index)].xValue, 20);
}

TEST(NotePickerTopLeft, FollowsTheBoxOnScreen) {
  QWidget host;
  host.setGeometry(100, 80, 1150, 690);
  for (double scale : {1.0, 1.25}) {
    const QRect box(static_cast<int>(1084 * scale), static_cast<int>(218 * scale), static_cast<int>(45 * scale),
                    static_cast<int>(32 * scale));
    const QPoint at = EngineWiring::notePickerTopLeft(host, box, scale);
    const QPoint boxOnScreen = host.mapToGlobal(box.topLeft());
    // The picker's top must fall between the box's bottom edge and three pixels below it, at both
    // scales.
    EXPECT_GT(at.y(), boxOnScreen.y() + box.height() - 1) << scale;
    EXPECT_LE(at.y(), boxOnScreen.y() + box.height() + 3) << scale;
  }
}

}  // namespace

namespace {

// A pick of the note value box opens the shell's note picker below the
// editor panel's box and changes nothing until a key is picked.
TEST_F(EngineWire, NoteBoxPickOpensThePickerBelowTheEditorsBoxAndChangesNothing) {
  // Both models run in one test, so TearDown is called at the end of each round before start wires
  // the next.
  for (int model : {DK, KB}) {
    start(model);
    panel->move(40, 30);
    int pickedFor = -1;
    QPoint pickedAt;
    EngineWiring::setNotePickerWindow([&](int dataIndex, QPoint at) {
      pickedFor = dataIndex;
      pickedAt = at;
    });
    // The note value box is control 92 on the Desktop and 96 on the Keyboard.
    const size_t k = model == DK ? 92 : 96;
    QelVirCont& box = panel->ParV[k];
    box.MouseDown(5, 5);
    box.MouseUp(5, 5);
    EXPECT_EQ(pickedFor, static_cast<int>(k));
    const QPoint boxOnScreen = panel->mapToGlobal(QPoint(box.Left, box.Top));
    // The picker opens two pixels below the box and no further right than the box's left edge; the
    // byte stays at the 0 that start() wrote.
    EXPECT_EQ(pickedAt.y(), boxOnScreen.y() + box.Height + 2) << model;
    EXPECT_LE(pickedAt.x(), boxOnScreen.x()) << model;
    EXPECT_TRUE(wire().empty());
    EXPECT_EQ(byte(static_cast<int>(k)), 0);
    TearDown();
  }
}

}  // namespace

namespace {

// The note picker follows the editor panel's note value box at every display
// scale: just below the box as drawn, its right edge the box's design distance
// to the panel's right edge further on.
TEST_F(EngineWire, NotePickerOpensBelowTheScaledNoteBox) {
  struct Row {
    float scale;
    // In these rows the scaled design distances round halves up: at 0.75, 1.5 becomes 2 and 49.5
    // becomes 50.
    int gap, reach;  // design 2 and 66 pixels at that scale
  };
  for (int model : {DK, KB}) {
    for (const Row& r : {Row{1.0f, 2, 66}, Row{1.5f, 3, 99}, Row{0.75f, 2, 50}, Row{2.0f, 4, 132}}) {
      start(model);
      panel->move(10, 20);
      panel->ScaleMe(r.scale);
      QPoint pickedAt;
      EngineWiring::setNotePickerWindow([&](int, QPoint at) { pickedAt = at; });
      QelVirCont& box = panel->ParV[model == DK ? 92u : 96u];
      box.MouseDown(3, 3);
      box.MouseUp(3, 3);
      const QPoint boxOnScreen = panel->mapToGlobal(QPoint(box.Left, box.Top));
      EXPECT_EQ(pickedAt.y(), boxOnScreen.y() + box.Height + r.gap) << model << " at " << r.scale;
      // pickedAt.x + 676 is taken as the picker's right edge; it must lie reach pixels right of
      // the box's left edge.
      EXPECT_EQ(pickedAt.x() + 676, boxOnScreen.x() + r.reach) << model << " at " << r.scale;
      EXPECT_TRUE(wire().empty());
      TearDown();
    }
  }
}

}  // namespace
