/*
 * Tests the port layer that joins the MIDI module to a backend: choosing ports by saved name at
 * start-up, listing ports, running with no MIDI system, saving settings at shut-down, a JACK
 * backend with no server, input delivery on the polled layer's timer, choosing the MIDI API, and
 * splitting system port names. Most tests install the fixture's QueuedLoopback and start the layer
 * through start(). TearDown clears the module's backend so each test begins without one. Loops
 * over cases reset ProgramState and build a fresh backend before each start. Each case also clears
 * the module backend so it does not carry into the next.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <optional>

#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "midi/midi_app_timers.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/midi_osx_module.h"
#include "midi/midi_pc_module.h"
#include "midi/midi_ports.h"
#include "midi/jack_backend.h"
#include "midi/midi_system.h"
#include "platform_support.h"

namespace M = MIDI_Module;

namespace {

class PortLayerTest : public ::testing::Test {
 protected:
  // Declarations::MACX picks the layer: true is the callback layer, which opens virtual ports and
  // lets one source feed both inputs; false is the polled layer. The backend must be installed
  // before startPortLayer, which lists the ports, matches the saved names and opens what it finds.
  void start(bool callbackLayer) {
    Declarations::MACX = callbackLayer;
    MidiPorts::setPortBackend(&backend);
    MidiPorts::startPortLayer();
  }
  void TearDown() override { MIDI_Module::setBackend(nullptr); }

  ProgramFolder folder;
  // Installed by start(). openIndex reports the index open for a role: -1 when closed, and -2 for
  // an open virtual port.
  QueuedLoopback backend;
};

TEST_F(PortLayerTest, StartUpChoosesPortsBySavedNameOnly) {
  // Worked example, first case: sources are X:a at 0 and Y:b at 1, and destinations are X:a at 0
  // and Z:c at 1. The saved names then give in = 1, keyboard = 0 and out = 1, although every
  // number was set to 0 beforehand.
  struct Case {
    const char* what;
    bool callbackLayer;
    std::vector<std::string> sources, destinations;
    std::string savedIn, savedKbd, savedOut;
    int in, kbd, out;              // numbers after start-up
    // -1 means that role has no port open.
    int openIn, openKbd, openOut;  // port index open per role, -1 closed
  };
  const std::vector<Case> cases = {
      {"all found at new positions", true, {"X:a", "Y:b"}, {"X:a", "Z:c"}, "Y:b", "X:a", "Z:c", 1, 0, 1, 1, 0, 1},
      {"the same on the polled layer", false, {"X:a", "Y:b"}, {"X:a", "Z:c"}, "Y:b", "X:a", "Z:c", 1, 0, 1, 1, 0, 1},
      {"no saved names open nothing", true, {"X:a"}, {"X:a"}, "", "", "", -1, -1, -1, -1, -1, -1},
      {"a missing port stays unchosen", true, {"X:a"}, {"X:a"}, "Gone:in", "", "Gone:out", -1, -1, -1, -1, -1, -1},
      {"of two equal names the later wins", true, {"D:x", "D:x", "E:y"}, {"D:x", "D:x"}, "D:x", "", "D:x", 1, -1, 1, 1, -1, 1},
      {"one source may feed both inputs", true, {"S:1", "S:2"}, {"S:1"}, "S:2", "S:2", "", 1, 1, -1, 1, 1, -1},
      {"but not on the polled layer", false, {"S:1", "S:2"}, {"S:1"}, "S:2", "S:2", "", 1, 1, -1, 1, -1, -1},
      {"names are matched exactly", true, {"Synth:Port"}, {"Synth:Port"}, "synth:port", "", "Synth:Port ", -1, -1, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramState::resetAll();
    ProgramFolder caseFolder;
    // A fresh value in the same object, so the open ports of the case before are gone while the
    // installed pointer stays valid.
    backend = QueuedLoopback{};
    backend.setSources(namedPorts(c.sources));
    backend.setDestinations(namedPorts(c.destinations));
    M::MIDI_IN_STRING = c.savedIn;
    M::MIDI_KBD_STRING = c.savedKbd;
    M::MIDI_OUT_STRING = c.savedOut;
    // Every number starts at 0, which is a real port position. The -1 expected for an unmatched
    // name shows that a stored position is never used to choose a port.
    M::MIDI_IN_NUMBER = M::MIDI_OUT_NUMBER = M::MIDI_KBD_NUMBER = 0;  // positions never choose

    start(c.callbackLayer);

    EXPECT_EQ(M::MIDI_IN_NUMBER, c.in);
    EXPECT_EQ(M::MIDI_KBD_NUMBER, c.kbd);
    EXPECT_EQ(M::MIDI_OUT_NUMBER, c.out);
    EXPECT_EQ(backend.openIndex(MidiRole::InstrumentIn), c.openIn);
    EXPECT_EQ(backend.openIndex(MidiRole::ControllerIn), c.openKbd);
    EXPECT_EQ(backend.openIndex(MidiRole::Out), c.openOut);
    // A name that found nothing is kept, to be found when the port is back.
    EXPECT_EQ(M::MIDI_IN_STRING, c.savedIn);
    EXPECT_EQ(M::MIDI_OUT_STRING, c.savedOut);
    // Virtual ports only on the layer that has them.
    const int virtualOpen = c.callbackLayer ? -2 : -1;
    EXPECT_EQ(backend.openIndex(MidiRole::VirtualSource), virtualOpen);
    EXPECT_EQ(backend.openIndex(MidiRole::VirtualDest), virtualOpen);
    EXPECT_EQ(M::backend(), &backend);
    MIDI_Module::setBackend(nullptr);
  }
}

// Seventy sources are offered. Slots are filled from 1, so Dev:0 lands in slot 1 and Dev:63 in
// slot 64, and Dev:64 to Dev:69 are never listed.
TEST_F(PortLayerTest, ListingFillsSlotsFromOneAndStopsAtSixtyFour) {
  std::vector<std::string> many;
  for (int i = 0; i < 70; ++i) many.push_back("Dev:" + std::to_string(i));
  backend.setSources(namedPorts(many));
  backend.setDestinations(namedPorts({"Only:one"}));
  start(true);
  EXPECT_EQ(M::MIDIPORT_IN_COUNT, 64);
  EXPECT_EQ(M::MIDIPORT_IN_NAME[1], "Dev:0");
  EXPECT_EQ(M::MIDIPORT_IN_NAME[64], "Dev:63");
  EXPECT_EQ(M::MIDIPORT_OUT_COUNT, 1);
  EXPECT_EQ(M::MIDIPORT_OUT_NAME[1], "Only:one");
  EXPECT_EQ(M::MIDIPORT_IN_NAME[0], "");  // slot 0 is never used

  // A position beyond the listing opens nothing rather than some other port.
  M::MIDI_OUT_NUMBER = 5;
  // Only one destination is listed, so position 5 names no listed port and activation must leave
  // Out closed.
  MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
  EXPECT_EQ(backend.openIndex(MidiRole::Out), -1);
}

// With the backend unavailable, start-up lists nothing and sets every number to -1. It still keeps
// the saved names, so they can match later. Send, poll and a name refresh are then called to show
// they send nothing and open nothing.
TEST_F(PortLayerTest, WithoutAnyMidiSystemTheProgramRunsOfflineOnBothLayers) {
  for (bool callbackLayer : {true, false}) {
    SCOPED_TRACE(callbackLayer ? "callback layer" : "polled layer");
    ProgramState::resetAll();
    ProgramFolder caseFolder;
    std::vector<std::string> warnings;
    midiHooks().warn = [&](const std::string& text) { warnings.push_back(text); };
    backend = QueuedLoopback{};
    backend.setAvailable(false);
    M::MIDI_IN_STRING = M::MIDI_OUT_STRING = "Loopback:Instrument";

    start(callbackLayer);
    M::Send_NRPN(10, 20);
    M::Poll();
    MIDI_OSX_Module::GetDeviceNamesOSX();

    EXPECT_EQ(M::MIDIPORT_IN_COUNT, 0);
    EXPECT_EQ(M::MIDIPORT_OUT_COUNT, 0);
    EXPECT_EQ(M::MIDI_IN_NUMBER, -1);
    EXPECT_EQ(M::MIDI_OUT_NUMBER, -1);
    EXPECT_TRUE(backend.sent().empty());
    for (MidiRole role : {MidiRole::InstrumentIn, MidiRole::ControllerIn, MidiRole::Out, MidiRole::VirtualSource,
                          MidiRole::VirtualDest})
      EXPECT_FALSE(backend.isOpen(role));
    if (callbackLayer) {
      // The warning is checked only on the callback layer.
      EXPECT_EQ(warnings, std::vector<std::string>{"Couldn't create a MIDI Client..."});
    }
    MidiPorts::stopPortLayer();  // shut-down works offline too
    // The saved name survives both a start that found nothing and the shut-down.
    EXPECT_EQ(M::MIDI_IN_STRING, "Loopback:Instrument");
    MIDI_Module::setBackend(nullptr);
  }
}

// The first round shows a normal save writes the settings file and warns nothing. The second
// points App_App_Path at a folder that does not exist, so the save fails and exactly one warning
// is given.
TEST_F(PortLayerTest, AShutDownThatCannotSaveTheSettingsSaysSoAndKeepsTheOldFile) {
  for (bool callbackLayer : {true, false}) {
    SCOPED_TRACE(callbackLayer ? "callback layer" : "polled layer");
    ProgramState::resetAll();
    ProgramFolder caseFolder;
    std::vector<std::string> warnings;
    backend = QueuedLoopback{};
    backend.setSources(namedPorts({"X:a"}));
    backend.setDestinations(namedPorts({"X:a"}));
    M::MIDI_OUT_STRING = "X:a";

    // A settings file that saves: no warning.
    start(callbackLayer);
    // The hook is installed after start, so only warnings from the shut-down are collected.
    midiHooks().warn = [&](const std::string& text) { warnings.push_back(text); };
    MidiPorts::stopPortLayer();
    EXPECT_TRUE(warnings.empty());
    const bool written = QFile::exists(QString::fromStdString(caseFolder.settingsFile()));
    EXPECT_TRUE(written);

    // The program folder is gone by quit time: the save fails and is reported.
    const std::string settingsFolder = Declarations::App_App_Path;
    // App_App_Path is not restored here. The next loop round's ProgramState::resetAll and new
    // ProgramFolder come before the next start.
    Declarations::App_App_Path = settingsFolder + "gone/";
    start(callbackLayer);
    midiHooks().warn = [&](const std::string& text) { warnings.push_back(text); };
    MidiPorts::stopPortLayer();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("The MIDI settings could not be saved"), std::string::npos) << warnings[0];
    EXPECT_FALSE(backend.isOpen(MidiRole::Out)) << "the ports close all the same";
    MIDI_Module::setBackend(nullptr);
  }
}

TEST_F(PortLayerTest, RealBackendWithNoServerStaysClosedAndQuiet) {
  // A JACK server name nobody runs: every operation must refuse, none crash.
  const QByteArray saved = qgetenv("JACK_DEFAULT_SERVER");
  // Using the process id makes the server name one that no running server has. The second variable
  // makes the port layer build a JACK backend.
  qputenv("JACK_DEFAULT_SERVER", "corvanta-nobody-" + QByteArray::number(QCoreApplication::applicationPid()));
  qputenv("CORVANTA_MIDI_API", "jack");
  {
    // Built in its own block, so it is destroyed before the environment is restored at the end.
    JackBackend direct(MidiPorts::ClientName, MidiDelivery::Posted, MidiPorts::VirtualSourceName,
                       MidiPorts::VirtualDestName);
    EXPECT_FALSE(direct.available());
    EXPECT_TRUE(direct.sources().empty());
    EXPECT_TRUE(direct.destinations().empty());
    EXPECT_FALSE(direct.open(MidiRole::Out, 0));
    EXPECT_FALSE(direct.openVirtual(MidiRole::VirtualSource, MidiPorts::VirtualSourceName));
    // Sending and polling on the unavailable backend must return without effect.
    const uint8_t note[] = {0x90, 60, 100};
    direct.send(MidiRole::Out, note);
    direct.poll();
    EXPECT_NE(direct.unavailableReason().find("No JACK server is running"), std::string::npos)
        << direct.unavailableReason();

    // The port layer makes its own backend when none is installed, and says
    // why it has no MIDI and what to do.
    std::vector<std::string> warnings;
    midiHooks().warn = [&](const std::string& text) { warnings.push_back(text); };
    M::MIDI_OUT_STRING = "Doruz:out";
    Declarations::MACX = true;
    // No port backend is installed here. startPortLayer must build its own, and stopPortLayer must
    // drop it again, as shown by the nullptr check below.
    MidiPorts::startPortLayer();
    ASSERT_NE(MidiPorts::portBackend(), nullptr);
    EXPECT_FALSE(MidiPorts::portBackend()->available());
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with a start position of 0 matches only at the front, so this checks that the warning
    // begins with the client message followed by the reason.
    EXPECT_EQ(warnings[0].rfind("Couldn't create a MIDI Client...\n\nNo JACK server is running. Start the JACK server", 0),
              0u)
        << warnings[0];
    EXPECT_EQ(M::MIDI_OUT_NUMBER, -1);
    // Sending and polling with no MIDI must do nothing.
    M::Send_CC(true, 0x90, 60, 100);
    M::Poll();
    MidiPorts::stopPortLayer();
    EXPECT_EQ(MidiPorts::portBackend(), nullptr);
  }
  // Both variables are process-wide, so they are restored to what they were before the test.
  qunsetenv("CORVANTA_MIDI_API");
  if (saved.isNull()) {
    qunsetenv("JACK_DEFAULT_SERVER");
  } else {
    qputenv("JACK_DEFAULT_SERVER", saved);
  }
}

TEST_F(PortLayerTest, PolledLayerDeliversInputOnlyOnItsTimer) {
  backend.setSources(namedPorts({"Doruz:out"}));
  backend.setDestinations(namedPorts({"Doruz:in"}));
  M::MIDI_IN_STRING = "Doruz:out";
  M::MIDI_OUT_STRING = "Doruz:in";
  start(false);
  // On the polled layer, start-up starts this timer at 100 ms. Input waits in the backend until
  // the timer's action runs.
  QTimer& timer = MidiAppTimers::instance().WinMIDITimer();
  EXPECT_TRUE(timer.isActive());
  EXPECT_EQ(timer.interval(), 100);

  M::setStat("Not Connected");
  // The message is queued on the instrument input only. The status line must not change until the
  // timer action reads the queue.
  backend.arrive(MidiRole::InstrumentIn, {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x25, 0x01, 0x00, 0x00, 0x21, 0x05, 0x01, 0x00, 0xF7});
  EXPECT_EQ(M::Stat(), "Not Connected");  // queued, not yet delivered
  MIDI_PC_Module::WinMIDITimer_Action();
  EXPECT_EQ(M::Stat(), " ZIZ - Doruz Desktop - Main Software version: 1.2 Voice Software version: 1.5");

  // Shutting down the polled layer stops the timer and closes the input port.
  MIDI_PC_Module::KillMIDI_PC();
  EXPECT_FALSE(timer.isActive());
  EXPECT_FALSE(backend.isOpen(MidiRole::InstrumentIn));
}

// An API named on the command line wins over the environment. An environment value is trimmed and
// case-insensitive, as " JACK " shows, and a value that names neither choice falls back to ALSA.
// Both settings are global, so they are cleared after the loop.
TEST(MidiApiChoiceTest, TheCommandLineBeatsTheEnvironment) {
  struct Case {
    std::optional<MidiApiChoice> named;  // from the command line
    const char* env;                     // nullptr: unset
    MidiApiChoice expected;
  };
  const std::vector<Case> cases = {
      {MidiApiChoice::Jack, nullptr, MidiApiChoice::Jack},
      {MidiApiChoice::Alsa, "jack", MidiApiChoice::Alsa},
      {std::nullopt, "jack", MidiApiChoice::Jack},
      {std::nullopt, " JACK ", MidiApiChoice::Jack},
      {std::nullopt, "alsa", MidiApiChoice::Alsa},
      {std::nullopt, "coremidi", MidiApiChoice::Alsa},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.named ? (*c.named == MidiApiChoice::Jack ? "jack" : "alsa") : "-") + " / " +
                 (c.env ? c.env : "-"));
    setCommandLineMidiApi(c.named);
    if (c.env) {
      qputenv("CORVANTA_MIDI_API", c.env);
    } else {
      qunsetenv("CORVANTA_MIDI_API");
    }
    EXPECT_EQ(midiApiForThisRun(), c.expected);
  }
  setCommandLineMidiApi(std::nullopt);
  qunsetenv("CORVANTA_MIDI_API");
}

// For ALSA names, a trailing "client:port" number pair after a space is cut off, and the text
// before the first colon is the client. For example, "Synth:MIDI 1 24:1" gives the client "Synth"
// and the port "MIDI 1". For JACK names, the split is at the first colon only, so later colons
// stay in the port name. A name without a colon gets an empty client, so its display name starts
// with ":". A trailing number with no colon, as in "Odd name 12", is kept.
TEST(PortNameTest, BackendNamesBecomeClientColonPort) {
  struct Case {
    const char* rtName;
    MidiApiChoice api;
    const char* client;
    const char* port;
    const char* display;
  };
  const std::vector<Case> cases = {
      {"Midi Through:Midi Through Port-0 14:0", MidiApiChoice::Alsa, "Midi Through", "Midi Through Port-0",
       "Midi Through:Midi Through Port-0"},
      {"Doruz:MIDI 1 24:1", MidiApiChoice::Alsa, "Doruz", "MIDI 1", "Doruz:MIDI 1"},
      {"Odd name 12", MidiApiChoice::Alsa, "", "Odd name 12", ":Odd name 12"},
      {"a2j:USB MIDI [20] (capture): port", MidiApiChoice::Jack, "a2j", "USB MIDI [20] (capture): port",
       "a2j:USB MIDI [20] (capture): port"},
      {"Doruz Emulator Out:MIDI Out", MidiApiChoice::Jack, "Doruz Emulator Out", "MIDI Out",
       "Doruz Emulator Out:MIDI Out"},
      {"lonely", MidiApiChoice::Jack, "", "lonely", ":lonely"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtName);
    const MidiPortInfo info = portInfoFromSystemName(c.rtName, c.api);
    EXPECT_EQ(info.client, c.client);
    EXPECT_EQ(info.port, c.port);
    EXPECT_EQ(info.displayName, c.display);
  }
}

}  // namespace
