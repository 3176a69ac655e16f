/*
 * Drives the MIDI setup window against a QueuedLoopback backend and checks what it changes: the
 * module's chosen port numbers and names, which port the backend holds open, the settings saved
 * for the next start, and the option and channel settings its controls set. Each test sets the
 * backend, starts the port layer and installs the window's hooks before it opens the window. The
 * window comes from MIDI_IO::instance(), so tests that run several cases reset program state, the
 * program folder and the backend between cases. This keeps one case's choice, saved or open, from
 * reaching the next.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <optional>

#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "midi/midi_app_timers.h"
#include "midi/midi_io_window.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"
#include "platform_support.h"

namespace M = MIDI_Module;

namespace {

// The bytes the first test expects on the output once a destination is picked, and nothing else.
const std::vector<uint8_t> IdentityRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

// Every test gets its own program folder, and a backend with three sources and two destinations.
class MidiIoWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the layer starts, so the window built later has the desktop model's pages and
    // channel call.
    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    backend.setSources(namedPorts({"Doruz:out", "Keys:midi", "Other:x"}));
    backend.setDestinations(namedPorts({"Doruz:in", "Other:y"}));
    startLayer(true);
  }
  // Clears the module's backend before the fixture, and with it `backend`, whose address the layer
  // was given, goes away.
  void TearDown() override { MIDI_Module::setBackend(nullptr); }

  // MACX must be set before startPortLayer, since it picks the callback layer (true) or the polled
  // one (false).
  void startLayer(bool callbackLayer) {
    Declarations::MACX = callbackLayer;
    MidiPorts::setPortBackend(&backend);
    MidiPorts::startPortLayer();
    MIDI_IO::installHooks();
  }
  // The window as the user opens it.
  MIDI_IO* openWindow() {
    MIDI_IO* w = MIDI_IO::instance();
    w->Event_Activate();
    return w;
  }
  // A click on a row, as the user makes it.
  static void pick(QTreeWidget* list, int row) { list->setCurrentItem(list->topLevelItem(row)); }
  // One string per row, number then name, as "1 Doruz:out".
  static QStringList rows(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      out << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1);
    return out;
  }
  // Delivers pending deferred deletes, so a window closed with deletion is gone before
  // MIDI_IO::current() is checked.
  static void settleDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  ProgramFolder folder;
  QueuedLoopback backend;
};

TEST_F(MidiIoWindowTest, ChoosingPortsOpensThemAndPollShowsTheInstrument) {
  MIDI_IO* w = MIDI_IO::instance();
  EXPECT_FALSE(w->isVisible());  // made hidden by whoever needs it first
  EXPECT_EQ(w->windowTitle(), "MIDI Setup");
  EXPECT_EQ(M::Win_MIDI_IO, 1);
  EXPECT_EQ(w->Stat->text(), "Important: Some MIDI Interfaces require device connections in the Utilities/AudioMIDISetup");
  ASSERT_EQ(w->qSc->count(), 17);
  EXPECT_EQ(w->qSc->itemText(0), "All Channels");
  EXPECT_EQ(w->qSc->itemText(16), "Channel 16");
  EXPECT_EQ(w->qSc->currentIndex(), 1);  // channel 0 shows as "Channel 1"

  // Activating fills all three lists from the backend, numbered from 1.
  w->Event_Activate();
  EXPECT_EQ(rows(w->cbi), QStringList({"1 Doruz:out", "2 Keys:midi", "3 Other:x"}));
  EXPECT_EQ(rows(w->cbk), rows(w->cbi));
  EXPECT_EQ(rows(w->Cbo), QStringList({"1 Doruz:in", "2 Other:y"}));
  // Nothing was saved: no row chosen for the input, and choosing nothing
  // connected nothing.
  EXPECT_EQ(MIDI_IO::selectedRow(w->cbi), -1);
  EXPECT_EQ(M::MIDI_IN_NUMBER, -1);
  EXPECT_FALSE(backend.isOpen(MidiRole::InstrumentIn));
  EXPECT_EQ(w->Stat->text(), "Not Connected");

  // Picking a destination opens it at once and sends the identity request on it.
  pick(w->Cbo, 0);
  EXPECT_EQ(M::MIDI_OUT_NUMBER, 0);
  EXPECT_EQ(M::MIDI_OUT_STRING, "Doruz:in");
  EXPECT_EQ(backend.openIndex(MidiRole::Out), 0);
  EXPECT_EQ(backend.sentTo(MidiRole::Out), std::vector<std::vector<uint8_t>>{IdentityRequest});

  pick(w->cbi, 0);
  EXPECT_EQ(M::MIDI_IN_NUMBER, 0);
  EXPECT_EQ(M::MIDI_IN_STRING, "Doruz:out");
  EXPECT_EQ(backend.openIndex(MidiRole::InstrumentIn), 0);
  EXPECT_EQ(w->Stat->text(), "Not Connected");

  // A reply to that request on the instrument input turns the status line into the model and
  // software versions.
  backend.inject(MidiRole::InstrumentIn,
                 {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x25, 0x01, 0x00, 0x00, 0x21, 0x05, 0x01, 0x00, 0xF7});
  EXPECT_EQ(w->Stat->text(), " ZIZ - Doruz Desktop - Main Software version: 1.2 Voice Software version: 1.5");

  // Under Xvfb: CORVANTA_MIDI_IO_SNAPSHOT=/tmp/midi_io.png to look at it.
  w->show();
  const QPixmap picture = w->grab();
  // The window has a fixed size; a changed layout shows here first.
  EXPECT_EQ(picture.size(), QSize(589, 326));
  if (qEnvironmentVariableIsSet("CORVANTA_MIDI_IO_SNAPSHOT")) {
    w->TabPanel1->setCurrentIndex(qEnvironmentVariableIntValue("CORVANTA_MIDI_IO_PAGE"));
    w->grab().save(qEnvironmentVariable("CORVANTA_MIDI_IO_SNAPSHOT"));
  }
}

// Each case replays clicks on a freshly started window. Tick and Untick both click the same box
// and differ only in what the case means.
TEST_F(MidiIoWindowTest, ControllerInputNeverSharesTheInstrumentInputsSource) {
  enum Kind { In, Kbd, Tick, Untick, Reopen };
  struct Step {
    Kind kind;
    int row = 0;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int kbdNumber, kbdOpen;
    bool ticked;
    std::string kbdName;
    int inOpen;
  };
  // Expected, in order: MIDI_KBD_NUMBER, the controller port the backend holds open, the box,
  // MIDI_KBD_STRING and the instrument port open; -1 means none. For example, input 0, controller
  // 1, tick, then input 1 leaves the controller at -1, unticked, and the instrument open on 1.
  const std::vector<Case> cases = {
      {"a source of its own connects", {{In, 0}, {Kbd, 1}, {Tick}}, 1, 1, true, "Keys:midi", 0},
      {"ticking on the input's row is refused", {{In, 0}, {Kbd, 0}, {Tick}}, -1, -1, false, "", 0},
      {"ticking with nothing chosen is refused", {{Tick}}, -1, -1, false, "", -1},
      {"the input taking the controller's row switches it off",
       {{In, 0}, {Kbd, 1}, {Tick}, {In, 1}},
       -1,
       -1,
       false,
       "",
       1},
      {"choosing the input's row leaves the controller where it was",
       {{In, 0}, {Kbd, 1}, {Tick}, {Kbd, 0}},
       1,
       1,
       true,
       "Keys:midi",
       0},
      {"switched off it stays off when the window shows again",
       {{In, 0}, {Kbd, 2}, {Tick}, {Untick}, {Reopen}},
       -1,
       -1,
       false,
       "",
       0},
      {"switched on it is shown again", {{In, 0}, {Kbd, 2}, {Tick}, {Reopen}}, 2, 2, true, "Other:x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh state, folder and backend per case, so nothing one case chose is loaded by the next.
    ProgramState::resetAll();
    ProgramFolder caseFolder;
    backend = QueuedLoopback{};
    backend.setSources(namedPorts({"Doruz:out", "Keys:midi", "Other:x"}));
    backend.setDestinations(namedPorts({"Doruz:in"}));
    startLayer(true);
    MIDI_IO* w = openWindow();
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case In: pick(w->cbi, s.row); break;
        case Kbd: pick(w->cbk, s.row); break;
        case Tick: w->ChKbd->click(); break;
        case Untick: w->ChKbd->click(); break;
        case Reopen: w->Event_Activate(); break;
      }
    }
    EXPECT_EQ(M::MIDI_KBD_NUMBER, c.kbdNumber);
    EXPECT_EQ(backend.openIndex(MidiRole::ControllerIn), c.kbdOpen);
    EXPECT_EQ(w->ChKbd->isChecked(), c.ticked);
    EXPECT_EQ(M::MIDI_KBD_STRING, c.kbdName);
    EXPECT_EQ(backend.openIndex(MidiRole::InstrumentIn), c.inOpen);
    // Drops the backend before `backend` is replaced for the next case.
    MIDI_Module::setBackend(nullptr);
  }
}

TEST_F(MidiIoWindowTest, TheSamePortsAreChosenAtTheNextStart) {
  MIDI_IO* w = openWindow();
  pick(w->cbi, 0);
  pick(w->Cbo, 1);
  pick(w->cbk, 1);
  w->ChKbd->click();
  w->close();
  // The choice is written to the settings file here, not when the window closes.
  MidiPorts::stopPortLayer();  // shut-down keeps the choice in the settings file

  // Next run: the ports come back in another order, with a newcomer first.
  const std::string path = Declarations::App_App_Path;
  // resetAll also clears the program path, so it is put back to find the same settings file.
  ProgramState::resetAll();
  Declarations::App_App_Path = path;
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  backend = QueuedLoopback{};
  backend.setSources(namedPorts({"New:port", "Keys:midi", "Doruz:out"}));
  backend.setDestinations(namedPorts({"Other:y", "New:out", "Doruz:in"}));
  startLayer(true);

  // Choices are found again by name, not by row: "Doruz:out" was row 0 and is now 2, the output
  // "Other:y" was row 1 and is now 0, and "Keys:midi" stays at 1.
  EXPECT_EQ(M::MIDI_IN_STRING, "Doruz:out");
  EXPECT_EQ(M::MIDI_OUT_STRING, "Other:y");
  EXPECT_EQ(M::MIDI_KBD_STRING, "Keys:midi");
  EXPECT_EQ(backend.openIndex(MidiRole::InstrumentIn), 2);
  EXPECT_EQ(backend.openIndex(MidiRole::Out), 0);
  EXPECT_EQ(backend.openIndex(MidiRole::ControllerIn), 1);
  w = openWindow();
  EXPECT_EQ(MIDI_IO::selectedRow(w->cbi), 2);
  EXPECT_EQ(MIDI_IO::selectedRow(w->Cbo), 0);
  EXPECT_EQ(MIDI_IO::selectedRow(w->cbk), 1);
  EXPECT_TRUE(w->ChKbd->isChecked());
}

// Runs on both layers, since closing ends the window on one and only hides it on the other.
TEST_F(MidiIoWindowTest, ClosingTheWindowLosesNoPendingWork) {
  for (bool callbackLayer : {true, false}) {
    SCOPED_TRACE(callbackLayer ? "callback layer" : "polled layer");
    ProgramState::resetAll();
    ProgramFolder caseFolder;
    backend = QueuedLoopback{};
    M::MIDI_IN_STRING = "Loopback:Instrument";
    startLayer(callbackLayer);
    MIDI_IO* w = openWindow();
    w->show();
    // A parameter change arrives; its timer is running when the window closes.
    for (std::vector<uint8_t> cc : {std::vector<uint8_t>{0xB0, 99, 0}, {0xB0, 98, 20}, {0xB0, 6, 0}, {0xB0, 38, 64}})
      backend.inject(MidiRole::InstrumentIn, cc);
    // The four controller messages make up one parameter change, whose timer is then running.
    ASSERT_EQ(M::PRMC().Count(), 1);
    w->Welcl->click();
    settleDeletes();

    // Closing the window neither stops that timer nor drops the change.
    EXPECT_TRUE(MidiAppTimers::instance().PArMIDITimer().isActive());
    EXPECT_EQ(M::PRMC().Count(), 1);
    if (callbackLayer) {
      EXPECT_EQ(MIDI_IO::current(), nullptr);  // the window ends with its close
      EXPECT_EQ(M::Win_MIDI_IO, 0);
    } else {
      ASSERT_NE(MIDI_IO::current(), nullptr);  // only hidden on this layer
      EXPECT_FALSE(MIDI_IO::current()->isVisible());
      EXPECT_EQ(M::Win_MIDI_IO, 1);
    }
    MIDI_Module::setBackend(nullptr);
  }
}

TEST_F(MidiIoWindowTest, ReturnPressesOkAndEscapeClosesTheWindow) {
  struct Case {
    const char* where;
    std::function<QWidget*(MIDI_IO*)> focus;
    Qt::Key key;
    bool ok;
    bool closes;
  };
  const auto list = [](MIDI_IO* w) -> QWidget* { return w->cbi; };
  // Return and Enter press OK once and close the window, whatever has focus; Escape closes without
  // OK; any other key does neither.
  const Case cases[] = {
      {"window", [](MIDI_IO* w) -> QWidget* { return w; }, Qt::Key_Return, true, true},
      {"port list", list, Qt::Key_Return, true, true},
      {"port list", list, Qt::Key_Enter, true, true},
      {"channel popup", [](MIDI_IO* w) -> QWidget* { return w->qSc; }, Qt::Key_Return, true, true},
      {"port list", list, Qt::Key_Escape, false, true},
      {"check box", [](MIDI_IO* w) -> QWidget* { return w->CheckBN; }, Qt::Key_Escape, false, true},
      {"port list", list, Qt::Key_A, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " " + QKeySequence(c.key).toString().toStdString());
    MIDI_IO* w = openWindow();
    w->show();
    QSignalSpy ok(w->Welcl, &QPushButton::clicked);
    QTest::keyClick(c.focus(w), c.key);
    EXPECT_EQ(ok.count(), c.ok ? 1 : 0);
    settleDeletes();
    EXPECT_EQ(MIDI_IO::current() == nullptr, c.closes);
    // Closes a window the key left open, so the next case opens a fresh one.
    if (MIDI_IO* left = MIDI_IO::current()) {
      left->close();
      settleDeletes();
    }
  }
}

TEST_F(MidiIoWindowTest, OptionBoxesFollowTheirSettingsWhateverTheClickToggled) {
  struct Case {
    // The boxes clicked in order, as members of the window; eFix and xpOn are the settings
    // expected afterwards.
    std::vector<QCheckBox* MIDI_IO::*> clicks;
    bool eFix, xpOn;
  };
  // CheckBN and CheckBS show E_FIX as a pair, so one is always ticked; XP_Check and VS_Check do
  // the same for XP_ON.
  const std::vector<Case> cases = {
      {{}, false, false},
      {{&MIDI_IO::CheckBN}, true, false},
      {{&MIDI_IO::CheckBN, &MIDI_IO::CheckBN}, true, false},  // a second click does not untick
      {{&MIDI_IO::CheckBN, &MIDI_IO::CheckBS}, false, false},
      {{&MIDI_IO::CheckBS}, false, false},
      {{&MIDI_IO::XP_Check}, false, true},
      {{&MIDI_IO::XP_Check, &MIDI_IO::VS_Check, &MIDI_IO::VS_Check}, false, false},
  };
  for (const Case& c : cases) {
    ProgramState::resetAll();
    MIDI_IO* w = MIDI_IO::instance();
    for (auto box : c.clicks) (w->*box)->click();
    EXPECT_EQ(Program_Module::E_FIX, c.eFix);
    EXPECT_EQ(w->CheckBN->isChecked(), c.eFix);
    EXPECT_EQ(w->CheckBS->isChecked(), !c.eFix);
    EXPECT_EQ(Declarations::XP_ON, c.xpOn);
    // The XP pair is checked only when a click on it came last.
    if (!c.clicks.empty() && (c.clicks.back() == &MIDI_IO::XP_Check || c.clicks.back() == &MIDI_IO::VS_Check)) {
      EXPECT_EQ(w->XP_Check->isChecked(), c.xpOn);
      EXPECT_EQ(w->VS_Check->isChecked(), !c.xpOn);
    }
  }

  ProgramState::resetAll();
  MIDI_IO* w = MIDI_IO::instance();
  // The clock box toggles ClockOn on each click.
  w->MIDIClock1->click();
  EXPECT_TRUE(M::ClockOn);
  w->MIDIClock1->click();
  EXPECT_FALSE(M::ClockOn);
}

TEST_F(MidiIoWindowTest, GlobalChannelGoesToTheModelsGlobalSettings) {
  struct Case {
    int model;
    int row;
    bool quiet;  // chosen while the program updates the screen
    std::string call;
  };
  // A desktop model sends the row as parameter 2 of MAIN_ParameterDK, a keyboard model calls
  // SetMidiChan with the row, and no call is made while the guard is held or for model 0.
  const std::vector<Case> cases = {
      {ModuleNew::DesktopModel, 0, false, "DK 2 0"},
      {ModuleNew::DesktopModel, 16, false, "DK 2 16"},
      {ModuleNew::KeyboardModel, 5, false, "KB 5"},
      {ModuleNew::DesktopModel, 3, true, ""},
      {0, 3, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    ProgramState::resetAll();
    ModuleNew::DORUZ_MODEL = c.model;
    std::string call;
    MIDI_IO::globalChannel().MAIN_ParameterDK = [&](int p, int v) { call = "DK " + std::to_string(p) + " " + std::to_string(v); };
    MIDI_IO::globalChannel().SetMidiChan = [&](int row) { call = "KB " + std::to_string(row); };
    MIDI_IO* w = MIDI_IO::instance();
    EXPECT_TRUE(call.empty());  // showing the channel at open sends nothing
    {
      // The guard lives only in this block, so it ends before the call is checked.
      std::optional<Declarations::GonotGuard> quiet;
      if (c.quiet) quiet.emplace();
      w->qSc->setCurrentIndex(c.row);
    }
    EXPECT_EQ(call, c.call);
  }
}

TEST_F(MidiIoWindowTest, KeyboardModelHasNoDriverPageOnTheCallbackLayer) {
  struct Case {
    int model;
    bool callbackLayer;
    int pages;
    bool clockBox;
  };
  // The keyboard model on the callback layer loses one page; the polled layer keeps three pages,
  // hides the clock box and shows "-" in the status line.
  for (const Case& c : std::vector<Case>{{ModuleNew::DesktopModel, true, 3, true},
                                         {ModuleNew::KeyboardModel, true, 2, true},
                                         {ModuleNew::KeyboardModel, false, 3, false}}) {
    ProgramState::resetAll();
    ModuleNew::DORUZ_MODEL = c.model;
    Declarations::MACX = c.callbackLayer;
    MIDI_IO* w = MIDI_IO::instance();
    EXPECT_EQ(w->TabPanel1->count(), c.pages);
    EXPECT_EQ(w->MIDIClock1->isVisibleTo(w->TabPanel1->widget(1)), c.clockBox);
    EXPECT_EQ(w->Stat->text() == "-", !c.callbackLayer);
  }
}

}  // namespace
