#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/pref_module.h"
#include "base/problem_report.h"
#include "controls/qel_label.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/edit_x.h"
#include "editor/editor_wiring.h"
#include "editor/panel/edit_a_con.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_server.h"
#include "support/jack_sleeper.h"
#include "support/jack_test_support.h"
#include "support/program_on_jack.h"

namespace {

namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;

// The whole program against the emulated instrument over real JACK MIDI: the
// ordinary start-up on a fresh data folder that names the instrument's ports,
// the editor window as the start window shows it, and the user's mouse on
// the real panel. Once for each model.
class EditorOverJack : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { server = JackServer::start(&serverError); }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    ASSERT_TRUE(server) << "JACK could not be started, so the editor was not tested on real ports: " << serverError;
    std::string error;
    ASSERT_TRUE(jackClient.start(&error)) << "the emulated instrument could not join JACK: " << error;

    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    ASSERT_TRUE(ProgramOnJack::start(dataDir.path(), GetParam(), &error)) << error;
    EditorWiring::install();
    EditX::hooks().quit = [] {};
    Pref_Module::Pref_Control[Pref_Module::PrefKnobMode] = 1;  // linear: one step per pixel upwards

    // the start window's last step; its activation asks for the edit buffer
    EditorWiring::showEditor();
    window = EditX::existing();
    ASSERT_NE(window, nullptr);
    window->Event_Activate();
    ASSERT_TRUE(eventually([&] { return !emulator.receivedSysex().empty(); })) << "no edit-buffer request arrived";
    EXPECT_EQ(emulator.receivedSysex().front(), (Bytes{0xF0, 0x01, static_cast<uint8_t>(GetParam()), 0x06, 0xF7}));
    ASSERT_TRUE(eventually([&] { return D::EVL_EDIT->GetData() == emulator.editBuffer; }))
        << "the instrument's answer never became the edit program";
    emulator.clearReceived();
  }

  void TearDown() override {
    delete EditX::existing();
    ProgramOnJack::stop();
    ProblemReport::handler() = nullptr;
  }

  // Gives the instrument's edit buffer a name of its own, so that its answer
  // shows when it has come: the returned check says so.
  std::function<bool()> nameTheInstrumentsEditBuffer(const std::string& name) {
    Bytes padded(name.begin(), name.end());
    padded.resize(16, ' ');
    std::copy(padded.begin(), padded.end(), emulator.editBuffer.begin() + 184);
    return [padded] {
      const Bytes data = D::EVL_EDIT->GetData();
      return Bytes(data.begin() + 184, data.begin() + 200) == padded;
    };
  }

  // The first knob with a range wide enough to drag.
  int aKnob() const {
    for (int i = 0; i < EditACon::ControlCount; ++i) {
      const QelVirCont& c = window->EA->ParV[static_cast<size_t>(i)];
      if (c.CntType == 3 && c.NRPN > 0 && c.Max - c.Min >= 100) return i;
    }
    return -1;
  }

  static inline std::unique_ptr<JackServer> server;
  static inline std::string serverError;
  QTemporaryDir dataDir;
  DoruzEmulator emulator{GetParam()};
  DoruzEmulatorJackClient jackClient{emulator};
  EditX* window = nullptr;
  std::vector<std::string> problems;
};

TEST_P(EditorOverJack, AKnobDraggedWithTheMousePutsItsNrpnOnTheInstrumentsInput) {
  const int k = aKnob();
  ASSERT_GE(k, 0);
  const QelVirCont& knob = window->EA->ParV[static_cast<size_t>(k)];
  const int before = knob.xValue;
  const int target = before + 12 <= knob.Max ? before + 12 : before - 12;
  const QPoint centre(knob.Left + knob.Width / 2, knob.Top + knob.Height / 2);
  QTest::mousePress(window->EA, Qt::LeftButton, {}, centre);
  QTest::mouseMove(window->EA, centre - QPoint(0, target - before));
  QTest::mouseRelease(window->EA, Qt::LeftButton, {}, centre - QPoint(0, target - before));
  EXPECT_EQ(knob.xValue, target);
  EXPECT_EQ(D::EVL_EDIT->GetData()[static_cast<size_t>(k)], target);

  ASSERT_TRUE(eventually([&] { return !emulator.nrpns().empty() && emulator.nrpns().back().second == target; }))
      << "the instrument never heard the knob";
  EXPECT_EQ(emulator.nrpns().back(), (std::pair<int, int>{knob.NRPN, target}));
  EXPECT_EQ(window->StatLab->xCaption,
            QString("Trn NRPN Index: %1 Val: %2").arg(knob.NRPN).arg(target));
  EXPECT_TRUE(problems.empty());
}

TEST_P(EditorOverJack, AnNrpnFromTheInstrumentMovesTheSameKnobWithoutEcho) {
  const int k = aKnob();
  ASSERT_GE(k, 0);
  const QelVirCont& knob = window->EA->ParV[static_cast<size_t>(k)];
  const int value = knob.xValue == knob.Min + 77 ? knob.Min + 33 : knob.Min + 77;
  emulator.sendNrpn(knob.NRPN, value);
  ASSERT_TRUE(eventually([&] { return knob.xValue == value; })) << "the knob never moved";
  EXPECT_EQ(D::EVL_EDIT->GetData()[static_cast<size_t>(k)], value);
  // give an echo every chance to arrive
  QTest::qWait(400);
  EXPECT_TRUE(emulator.received().empty()) << "the program sent " << emulator.received().size() << " messages back";
}

TEST_P(EditorOverJack, AnEditBufferDumpFromTheInstrumentRedrawsTheWholePanel) {
  // every control gets a value of its own, inside its range
  Bytes program = emulator.editBuffer;
  for (int i = 0; i < EditACon::ControlCount; ++i) {
    const QelVirCont& c = window->EA->ParV[static_cast<size_t>(i)];
    if (c.Max > c.Min) program[static_cast<size_t>(i)] = static_cast<uint8_t>(c.Min + (i * 7 + 3) % (c.Max - c.Min + 1));
  }
  const char name[] = "End To End Test ";
  std::copy(name, name + 16, program.begin() + 184);
  emulator.editBuffer = program;
  emulator.sendEditBufferDump();
  ASSERT_TRUE(eventually([&] { return D::EVL_EDIT->GetData() == program; }));
  int shown = 0;
  for (int i = 0; i < EditACon::ControlCount; ++i) {
    const QelVirCont& c = window->EA->ParV[static_cast<size_t>(i)];
    if (c.Max <= c.Min) continue;
    EXPECT_EQ(c.xValue, program[static_cast<size_t>(i)]) << "control " << i;
    ++shown;
  }
  EXPECT_GE(shown, 100);
  EXPECT_EQ(window->EA->CurSndT->text().trimmed(), "End To End Test");
  EXPECT_TRUE(emulator.received().empty()) << "a received program is shown, not sent back";
}

TEST_P(EditorOverJack, InitializeProgramShowsTheInitialProgramAndTheNextKnobTurnsFromIt) {
  auto fresh = newProgram();
  fresh->INITIALIZE();
  const Bytes initial = fresh->GetData();
  ASSERT_NE(D::EVL_EDIT->GetData(), initial) << "the instrument's edit buffer must differ from the initial program";

  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_I, Qt::ControlModifier);
  ASSERT_TRUE(eventually([&] { return emulator.editBuffer == initial; })) << "the initial program never reached the instrument";
  const std::vector<Bytes> sysex = emulator.receivedSysex();
  ASSERT_EQ(sysex.size(), 1u);
  EXPECT_EQ(sysex.front(), ZIZ_MIDI_Module::Format_Doruz_Program_Edit(*fresh)) << "one edit-buffer dump";
  EXPECT_EQ(D::EVL_EDIT->GetData(), initial) << "the edit buffer is what the instrument has";
  for (int i = 0; i < EditACon::ControlCount; ++i) {
    const QelVirCont& c = window->EA->ParV[static_cast<size_t>(i)];
    if (c.Max > c.Min) {
      EXPECT_EQ(c.xValue, initial[static_cast<size_t>(i)]) << "control " << i;
    }
  }
  EXPECT_EQ(window->EA->CurSndT->text().trimmed(), QString::fromStdString(fresh->Name()).trimmed());

  // the knob starts from the initial program's value, and only its byte changes
  const int k = aKnob();
  ASSERT_GE(k, 0);
  const QelVirCont& knob = window->EA->ParV[static_cast<size_t>(k)];
  const int before = initial[static_cast<size_t>(k)];
  const int target = before + 12 <= knob.Max ? before + 12 : before - 12;
  const QPoint centre(knob.Left + knob.Width / 2, knob.Top + knob.Height / 2);
  QTest::mousePress(window->EA, Qt::LeftButton, {}, centre);
  QTest::mouseMove(window->EA, centre - QPoint(0, target - before));
  QTest::mouseRelease(window->EA, Qt::LeftButton, {}, centre - QPoint(0, target - before));
  ASSERT_TRUE(eventually([&] { return !emulator.nrpns().empty(); })) << "the instrument never heard the knob";
  EXPECT_EQ(emulator.nrpns().back(), (std::pair<int, int>{knob.NRPN, target}));
  Bytes expected = initial;
  expected[static_cast<size_t>(k)] = static_cast<uint8_t>(target);
  EXPECT_EQ(D::EVL_EDIT->GetData(), expected);
  EXPECT_TRUE(problems.empty());
}

// The editor asks for the edit buffer each time it is activated. A knob
// turned while the answer travels (a 5-pin cable takes about 0.1 s for it)
// reaches the instrument after the request, so the answer carries the value
// from before the turn: the editor keeps the turn, as the instrument does.
TEST_P(EditorOverJack, AKnobTurnedWhileTheEditBufferAnswerTravelsKeepsItsValue) {
  emulator.wireBytesPerSecond = 3125;
  const int k = aKnob();
  ASSERT_GE(k, 0);
  const QelVirCont& knob = window->EA->ParV[static_cast<size_t>(k)];
  const std::function<bool()> nameShown = nameTheInstrumentsEditBuffer("Answer Travels");
  const int before = knob.xValue;
  const int target = before + 12 <= knob.Max ? before + 12 : before - 12;

  window->Timer1_Action();  // what an activation does once its timer has run
  const QPoint centre(knob.Left + knob.Width / 2, knob.Top + knob.Height / 2);
  QTest::mousePress(window->EA, Qt::LeftButton, {}, centre);
  QTest::mouseMove(window->EA, centre - QPoint(0, target - before));
  QTest::mouseRelease(window->EA, Qt::LeftButton, {}, centre - QPoint(0, target - before));
  ASSERT_FALSE(nameShown()) << "the answer came before the turn";

  ASSERT_TRUE(eventually(nameShown)) << "the instrument's answer never came";
  EXPECT_EQ(knob.xValue, target);
  EXPECT_EQ(D::EVL_EDIT->GetData()[static_cast<size_t>(k)], target);
  ASSERT_TRUE(eventually([&] { return emulator.editBuffer[static_cast<size_t>(k)] == target; }));
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.editBuffer) << "the editor shows what the instrument holds";
  EXPECT_TRUE(problems.empty());
}

// As the musician met it: the server stalls while the knob turns, the
// editor is activated during the stall (as when the stall's box closes), and
// the turns go on. After the stall the instrument hears the first turns, the
// request and the later turns in that order; its answer carries the value
// from before the later turns, which the editor keeps.
TEST_P(EditorOverJack, TurnsGoingOnAcrossAStallAndTheRequestInItStayOnScreen) {
  emulator.wireBytesPerSecond = 3125;
  JackSleeper sleeper;
  std::string error;
  ASSERT_TRUE(sleeper.start(&error)) << error;
  const int k = aKnob();
  ASSERT_GE(k, 0);
  const QelVirCont& knob = window->EA->ParV[static_cast<size_t>(k)];
  const std::function<bool()> nameShown = nameTheInstrumentsEditBuffer("After The Stall");
  // One step a pixel, away from the nearer end of the range.
  const int direction = knob.xValue + 40 <= knob.Max ? 1 : -1;
  const QPoint centre(knob.Left + knob.Width / 2, knob.Top + knob.Height / 2);
  int moved = 0;
  const auto turn = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      ++moved;
      QTest::mouseMove(window->EA, centre - QPoint(0, direction * moved));
    }
  };
  const int before = knob.xValue;

  sleeper.sleepNextCycle(3000);
  ASSERT_TRUE(eventually([&] { return sleeper.asleep(); }));
  QTest::mousePress(window->EA, Qt::LeftButton, {}, centre);
  turn(10);
  window->Timer1_Action();  // the activation's request, in the middle of the stall
  turn(30);
  QTest::mouseRelease(window->EA, Qt::LeftButton, {}, centre - QPoint(0, direction * moved));
  const int last = before + direction * 40;
  ASSERT_EQ(knob.xValue, last);

  ASSERT_TRUE(eventually(nameShown, 20000)) << "the instrument's answer never came";
  EXPECT_EQ(knob.xValue, last);
  EXPECT_EQ(D::EVL_EDIT->GetData()[static_cast<size_t>(k)], last);
  ASSERT_TRUE(eventually([&] { return emulator.editBuffer[static_cast<size_t>(k)] == last; }, 20000));
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.editBuffer) << "the editor shows what the instrument holds";
  // what the instrument heard: 10 turns, the request, 30 turns
  const std::vector<Bytes> sysex = emulator.receivedSysex();
  ASSERT_FALSE(sysex.empty());
  EXPECT_EQ(sysex.back(), (Bytes{0xF0, 0x01, static_cast<uint8_t>(GetParam()), 0x06, 0xF7}));
  EXPECT_EQ(emulator.nrpns().size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Models, EditorOverJack, ::testing::Values(37, 39),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 37 ? "Desktop" : "Keyboard"; });

}  // namespace
