/*
 * Runs the Global Settings window of each model against the emulated instrument over a shared JACK
 * server, so real MIDI ports carry the traffic. SetUp starts the emulator's JACK client, points
 * the application's input and output names at the emulator's source and destination, selects the
 * JACK API through an environment variable, starts the port layer and installs the globals wiring.
 * TearDown stops the port layer and clears the variable. The test fills the window from the
 * instrument's global dump, then checks that a changed setting reaches the instrument on the
 * channel the dump chose.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include "core/globals/global_store.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "globals/glb_kb.h"
#include "globals/globals_wiring.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_test_support.h"

namespace {

namespace M = MIDI_Module;

// gtest owns the environment once it is added; the variable exists only so that the call runs at
// static initialisation, before any test.
[[maybe_unused]] auto* const jackEnvironment = ::testing::AddGlobalTestEnvironment(new SharedJackServer);

// The Global Settings window of each model against the emulated instrument
// over real JACK MIDI.
class GlobalsOverJack : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::string serverError;
    // A fatal failure in SetUp keeps gtest from running the test body, so nothing below runs
    // without a server and a joined client.
    ASSERT_TRUE(SharedJackServer::server(&serverError))
        << "JACK could not be started, so the global settings were not tested on real ports: " << serverError;
    std::string error;
    ASSERT_TRUE(jackClient.start(&error)) << "the emulated instrument could not join JACK: " << error;

    // The trailing slash matters because the path is used as a prefix; the QTemporaryDir member
    // removes the folder when the fixture is destroyed.
    Declarations::App_App_Path = folder.path().toStdString() + "/";
    ModuleNew::DORUZ_MODEL = GetParam();
    Declarations::QHEAD = {0xF0, 0x01, static_cast<uint8_t>(GetParam())};
    // The names must be set before startPortLayer, which resolves them to MIDI_IN_NUMBER and
    // MIDI_OUT_NUMBER; the asserts below treat a negative number as a port that was not found.
    M::MIDI_IN_STRING = DoruzEmulatorJackClient::SourceName;
    M::MIDI_OUT_STRING = DoruzEmulatorJackClient::DestinationName;
    qputenv("CORVANTA_MIDI_API", "jack");
    MidiPorts::startPortLayer();
    ASSERT_GE(M::MIDI_IN_NUMBER, 0) << "the emulator's source was not found";
    ASSERT_GE(M::MIDI_OUT_NUMBER, 0) << "the emulator's destination was not found";
    GlobalsWiring::install();
  }

  void TearDown() override {
    MidiPorts::stopPortLayer();
    qunsetenv("CORVANTA_MIDI_API");
  }

  QTemporaryDir folder;
  // Members are built in declaration order, so the emulator exists before jackClient takes it;
  // swapping these two lines would hand the client an unbuilt emulator.
  DoruzEmulator emulator{GetParam()};
  DoruzEmulatorJackClient jackClient{emulator};
};

TEST_P(GlobalsOverJack, GetFillsTheWindowAndAChangeLandsInTheInstrument) {
  // The instrument's settings: transpose +5, fine tune -8, channel 7, external clock, ...
  emulator.globals = {17, 42, 7, 2, 1, 3, 1, 1, 1, 0, 1, 1, 2, 3, 4, 1, 2};
  GlobalsWiring::showGlobalSettings();
  GlobalSettingsWindow* w = GlobalSettingsWindow::openWindow();
  ASSERT_NE(w, nullptr);
  // The Keyboard window has a Get button; the Desktop has none, so activating its window stands in
  // for the request.
  if (auto* kb = GlbKB::current())
    kb->PushButton2->click();  // "Get"
  else
    w->Event_Activate();  // the Desktop asks on each activation

  // The dump arrives asynchronously over JACK, so the test polls until the store's seventeenth
  // value holds the dump's last value, 2, before it reads any widget.
  ASSERT_TRUE(eventually([&] { return PGlobals_Module::MAIN_PAR[16] == 2; }))
      << "the instrument's global dump never reached the store";
  EXPECT_EQ(w->VS(0)->value(), 17);
  EXPECT_EQ(w->VS(1)->value(), 42);
  EXPECT_EQ(w->qSc(2)->currentText(), "Channel 7");
  EXPECT_EQ(w->qSc(3)->currentText(), "External");
  EXPECT_EQ(w->qSc(5)->currentIndex(), 3);
  EXPECT_TRUE(w->qSk(6)->isChecked());
  EXPECT_EQ(w->qSc(8)->currentIndex(), 1);
  if (GetParam() == ModuleNew::KeyboardModel) {
    EXPECT_TRUE(w->qSk(10)->isChecked());
    EXPECT_EQ(w->qSc(14)->currentText(), "LP Filter");
  }
  // The window shows "Channel 7" while MIDI_CH holds 6: the stored channel counts from zero.
  EXPECT_EQ(Key_Piano_Module::MIDI_CH, 6);

  // The instrument now hears channel 7 only: a change must go out there.
  emulator.channel = 6;
  // Index 2 of this combo arrives at the instrument as NRPN 390 with the value 2.
  w->qSc(4)->setCurrentIndex(2);  // Parameter Send: Off
  ASSERT_TRUE(eventually([&] { return emulator.nrpnValues.count(390) == 1; }))
      << "the change never reached the instrument";
  EXPECT_EQ(emulator.nrpnValues[390], 2);
}

// The name generator gives each instance a readable suffix in place of a bare index.
INSTANTIATE_TEST_SUITE_P(BothModels, GlobalsOverJack,
                         ::testing::Values(ModuleNew::DesktopModel, ModuleNew::KeyboardModel),
                         [](const auto& info) { return info.param == ModuleNew::DesktopModel ? "Desktop" : "Keyboard"; });

}  // namespace
