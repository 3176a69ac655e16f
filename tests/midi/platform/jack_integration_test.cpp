#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

#include <jack/jack.h>

#include "core/program/doruz_program.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_midi_module.h"
#include "midi/jack_backend.h"
#include "midi/jack_midi_client.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/midi_osx_module.h"
#include "midi/midi_ports.h"
#include "midi/midi_system.h"
#include "midi/ziz_midi_module.h"
#include "platform_support.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_listener.h"
#include "support/jack_sender.h"
#include "support/jack_server.h"
#include "support/jack_test_support.h"

namespace M = MIDI_Module;
namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;

namespace {

[[maybe_unused]] auto* const jackEnvironment = ::testing::AddGlobalTestEnvironment(new SharedJackServer);

// The program's MIDI layer on the JACK backend against the emulated
// instrument over real JACK MIDI, on a private jackd the tests start and stop.
// Runs once with each port layer: callbacks posted to the event loop (true)
// and the 100 ms poll (false).
class JackIntegrationTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string serverError;
    ASSERT_TRUE(SharedJackServer::server(&serverError))
        << "JACK could not be started, so the MIDI layer was not tested on real ports: " << serverError;
    std::string error;
    ASSERT_TRUE(jackClient.start(&error)) << "the emulated instrument could not join JACK: " << error;

    ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
    Declarations::QHEAD = {0xF0, 0x01, 0x25};
    D::EVL_EDIT = newProgram();
    D::EVL_EDIT->SetData(Bytes(256, 0));
    for (auto& bank : D::EVL_PROG)
      for (auto& slot : bank) slot = newProgram();

    M::MIDI_IN_STRING = DoruzEmulatorJackClient::SourceName;
    M::MIDI_OUT_STRING = DoruzEmulatorJackClient::DestinationName;
    qputenv("CORVANTA_MIDI_API", "jack");
    Declarations::MACX = GetParam();
    MidiPorts::startPortLayer();
    ASSERT_TRUE(MidiPorts::portBackend() && MidiPorts::portBackend()->available());
    ASSERT_GE(M::MIDI_IN_NUMBER, 0) << "the emulator's source was not found among the sources";
    ASSERT_GE(M::MIDI_OUT_NUMBER, 0) << "the emulator's destination was not found among the destinations";
  }

  void TearDown() override {
    MidiPorts::stopPortLayer();
    qunsetenv("CORVANTA_MIDI_API");
  }

  ProgramFolder folder;
  DoruzEmulator emulator;
  DoruzEmulatorJackClient jackClient{emulator};
};

TEST_P(JackIntegrationTest, EditBufferRequestBringsTheDumpIntoTheEditBuffer) {
  ZIZ_MIDI_Module::Dump_Reqest(6, 0, 0);
  ASSERT_TRUE(eventually([&] { return D::EVL_EDIT->GetData() == emulator.editBuffer; }))
      << "the edit buffer never received the instrument's dump; the instrument received "
      << emulator.receivedSysex().size() << " system-exclusive messages";
  EXPECT_EQ(emulator.receivedSysex(), std::vector<Bytes>{Bytes({0xF0, 0x01, 0x25, 0x06, 0xF7})});
}

TEST_P(JackIntegrationTest, NrpnArrivesAsFourControllerMessages) {
  M::Send_NRPN(200, 300);
  ASSERT_TRUE(eventually([&] { return emulator.received().size() >= 4; }));
  const std::vector<Bytes> expected = {{0xB0, 99, 1}, {0xB0, 98, 72}, {0xB0, 6, 2}, {0xB0, 38, 44}};
  EXPECT_EQ(emulator.received(), expected);
  EXPECT_EQ(emulator.nrpns(), (std::vector<std::pair<int, int>>{{200, 300}}));
}

TEST_P(JackIntegrationTest, ProgramDumpsOfThreeHundredBytesCrossIntactBothWays) {
  // To the instrument.
  Doruz_program program;
  program.SetData(DoruzEmulator::patternProgram(0, 99));
  const Bytes dump = ZIZ_MIDI_Module::Format_Doruz_Program(program, 1, 5);
  ASSERT_EQ(dump.size(), 300u);
  M::Send_sysex(true, dump);
  ASSERT_TRUE(eventually([&] { return !emulator.receivedSysex().empty(); }));
  EXPECT_EQ(emulator.receivedSysex(), std::vector<Bytes>{dump});
  EXPECT_EQ(emulator.banks[1][5], program.GetData());

  // From the instrument.
  emulator.sendProgramDump(2, 7);
  ASSERT_TRUE(eventually([&] { return D::EVL_PROG[2][7]->isComplete(); })) << "the dump from the instrument never arrived";
  EXPECT_EQ(D::EVL_PROG[2][7]->GetData(), emulator.banks[2][7]);
  EXPECT_EQ(D::EVL_EDIT->GetData(), emulator.banks[2][7]);
}

TEST_P(JackIntegrationTest, PollShowsTheInstrumentsIdentity) {
  M::Poll();
  EXPECT_EQ(M::Stat(), "Not Connected");
  ASSERT_TRUE(eventually([] { return M::Stat() != "Not Connected"; }))
      << "no identity reply; the instrument received " << emulator.receivedSysex().size() << " system-exclusive messages";
  EXPECT_EQ(M::Stat(), " ZIZ - Doruz Desktop - Main Software version: 1.2 Voice Software version: 1.5");
}

TEST_P(JackIntegrationTest, OwnPortsAreOfferedToOthersButNeverListedToTheUser) {
  const bool virtualPorts = GetParam();
  std::vector<std::string> listed;
  for (int k = 1; k <= M::MIDIPORT_IN_COUNT; ++k) listed.push_back(M::MIDIPORT_IN_NAME[static_cast<size_t>(k)]);
  for (int k = 1; k <= M::MIDIPORT_OUT_COUNT; ++k) listed.push_back(M::MIDIPORT_OUT_NAME[static_cast<size_t>(k)]);
  EXPECT_EQ(listed, (std::vector<std::string>{DoruzEmulatorJackClient::SourceName,
                                                DoruzEmulatorJackClient::DestinationName}));

  // What another program sees on the JACK graph: one client holding all our ports.
  std::string error;
  auto other = JackMidiClient::open("Another Program", {}, &error);
  ASSERT_TRUE(other) << error;
  auto ours = [](std::vector<std::string> ports) {
    std::erase_if(ports, [](const std::string& p) { return p.rfind("Corvanta:", 0) != 0; });
    return ports;
  };
  using Names = std::vector<std::string>;
  const Names sources = virtualPorts ? Names{"Corvanta:out", "Corvanta:Doruz V-Output Port"} : Names{"Corvanta:out"};
  const Names destinations =
      virtualPorts ? Names{"Corvanta:instrument in", "Corvanta:controller in", "Corvanta:Doruz V-Input Port"}
                   : Names{"Corvanta:instrument in", "Corvanta:controller in"};
  EXPECT_EQ(ours(other->graphPorts(true)), sources);
  EXPECT_EQ(ours(other->graphPorts(false)), destinations);
}

// Opened, the output is connected to the chosen device and the input from
// it; closed, both are disconnected, and our ports stay.
TEST_P(JackIntegrationTest, ChoosingADeviceConnectsOurPortAndClosingDisconnectsIt) {
  std::string error;
  auto other = JackMidiClient::open("Another Program", {}, &error);
  ASSERT_TRUE(other) << error;
  const auto outputs = other->graphPorts(true);
  EXPECT_NE(std::find(outputs.begin(), outputs.end(), "Corvanta:out"), outputs.end());
  MidiBackend& backend = *MidiPorts::portBackend();
  EXPECT_TRUE(backend.isOpen(MidiRole::Out));
  EXPECT_TRUE(backend.isOpen(MidiRole::InstrumentIn));
  MidiPorts::deactivate(MidiRole::Out);
  MidiPorts::deactivate(MidiRole::InstrumentIn);
  EXPECT_FALSE(backend.isOpen(MidiRole::Out));
  M::Send_NRPN(1, 2);
  emulator.sendNrpn(3, 4);
  QCoreApplication::processEvents();
  // Reopened from the listing, as the MIDI setup window does.
  MIDI_OSX_Module::GetDeviceNamesOSX();
  ASSERT_TRUE(MidiPorts::activate(MidiRole::Out, M::MIDI_OUT_NUMBER, M::MIDI_OUT_STRING));
  ASSERT_TRUE(MidiPorts::activate(MidiRole::InstrumentIn, M::MIDI_IN_NUMBER, M::MIDI_IN_STRING));
  M::Send_NRPN(5, 6);
  ASSERT_TRUE(eventually([&] { return !emulator.nrpns().empty(); }));
  EXPECT_EQ(emulator.nrpns(), (std::vector<std::pair<int, int>>{{5, 6}})) << "nothing reached a closed output";
  const auto outputsAfter = other->graphPorts(true);
  EXPECT_NE(std::find(outputsAfter.begin(), outputsAfter.end(), "Corvanta:out"), outputsAfter.end());
}

// A device chosen in MIDI Setup that went away after the list was made
// leaves the working connection as it was: the user learns why, the lists
// are made again, and the choice goes back to the port still in use.
TEST_P(JackIntegrationTest, ADeviceGoneSinceTheListWasMadeKeepsTheWorkingConnection) {
  std::vector<std::string> told;
  midiHooks().warn = [&](const std::string& text) { told.push_back(text); };
  // Lists a device, lets it go, then picks its row as the user would.
  auto pickGone = [](MidiRole role, int& number, std::string& name) {
    std::string error;
    auto device = JackMidiClient::open("Gone Device", {{"MIDI In", true}, {"MIDI Out", false}}, &error);
    if (!device) return false;
    MidiPorts::listSources();
    MidiPorts::listDestinations();
    const bool output = role == MidiRole::Out;
    const auto& names = output ? M::MIDIPORT_OUT_NAME : M::MIDIPORT_IN_NAME;
    const std::string gone = output ? "Gone Device:MIDI In" : "Gone Device:MIDI Out";
    for (int k = 0; k < (output ? M::MIDIPORT_OUT_COUNT : M::MIDIPORT_IN_COUNT); ++k)
      if (names[static_cast<size_t>(k + 1)] == gone) number = k;
    device.reset();
    return MidiPorts::activate(role, number, name);
  };
  EXPECT_FALSE(pickGone(MidiRole::Out, M::MIDI_OUT_NUMBER, M::MIDI_OUT_STRING));
  EXPECT_FALSE(pickGone(MidiRole::InstrumentIn, M::MIDI_IN_NUMBER, M::MIDI_IN_STRING));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], "The MIDI port \"Gone Device:MIDI In\" is no longer there. Corvanta stays connected to \"" +
                         std::string(DoruzEmulatorJackClient::DestinationName) +
                         "\". Choose again in MIDI Setup, from the renewed list.");
  EXPECT_NE(told[1].find("\"Gone Device:MIDI Out\" is no longer there"), std::string::npos) << told[1];
  EXPECT_EQ(M::MIDI_OUT_STRING, DoruzEmulatorJackClient::DestinationName);
  EXPECT_EQ(M::MIDIPORT_OUT_NAME[static_cast<size_t>(M::MIDI_OUT_NUMBER + 1)], DoruzEmulatorJackClient::DestinationName);
  EXPECT_EQ(M::MIDIPORT_IN_NAME[static_cast<size_t>(M::MIDI_IN_NUMBER + 1)], DoruzEmulatorJackClient::SourceName);
  // Both ways still work.
  M::Poll();
  ASSERT_TRUE(eventually([] { return M::Stat() != "Not Connected"; })) << "the instrument no longer answers";
  midiHooks().warn = nullptr;
}

// A system-exclusive message of n bytes in all.
Bytes sysexOf(size_t n, uint8_t fill) {
  Bytes m(n, fill);
  m.front() = 0xF0;
  m.back() = 0xF7;
  return m;
}

// What libjack prints (jack_error) while a test runs, counted.
std::atomic<int> jackErrorLines{0};
struct CountJackErrors {
  CountJackErrors() {
    jackErrorLines = 0;
    jack_set_error_function([](const char* text) {
      ++jackErrorLines;
      std::fprintf(stderr, "libjack: %s\n", text);
    });
  }
  ~CountJackErrors() {
    jack_set_error_function([](const char* text) { std::fprintf(stderr, "%s\n", text); });
  }
};

// A JACK port carries, in one cycle, one message as long as its MIDI buffer
// holds (32,720 bytes on jackd2, whatever the period). The backend takes
// what its queue has room for, sends it over as many cycles as it needs and
// refuses only a message no cycle could carry, as a failed send with the
// reason; everything else goes, whole and in order. It never asks libjack for
// room that is not there: a listener reads no lost event, and libjack prints
// nothing.
TEST(JackBackendOverJack, CarriesAnyMessageACycleHoldsAndRefusesALongerOne) {
  std::string serverError;
  ASSERT_TRUE(SharedJackServer::server(&serverError)) << "JACK could not be started: " << serverError;
  DoruzEmulator emulator;
  DoruzEmulatorJackClient jackClient{emulator};
  std::string error;
  ASSERT_TRUE(jackClient.start(&error)) << error;
  const CountJackErrors errors;
  JackBackend backend("Corvanta", MidiDelivery::Posted);
  JackListener listener;
  ASSERT_TRUE(listener.start(backend.clientName() + ":out", &error)) << error;
  const auto destinations = backend.destinations();
  const auto found = std::find_if(destinations.begin(), destinations.end(), [](const MidiPortInfo& p) {
    return p.displayName == DoruzEmulatorJackClient::DestinationName;
  });
  ASSERT_NE(found, destinations.end());
  ASSERT_TRUE(backend.open(MidiRole::Out, static_cast<int>(found - destinations.begin())));
  const size_t limit = backend.maxMessageLength(MidiRole::Out);
  EXPECT_EQ(limit, 32720u) << "JACK's MIDI buffer changed: measure the limit again and update the README";

  // Several cycles' worth sent back to back, the longest among them.
  std::vector<Bytes> sent;
  for (int i = 0; i < 4; ++i) sent.push_back(sysexOf(limit, static_cast<uint8_t>(i + 1)));
  for (int i = 0; i < 300; ++i) sent.push_back({0xB0, 7, static_cast<uint8_t>(i % 128)});
  sent.push_back(sysexOf(20000, 0x09));
  // As the output queue does: each message waits until the port has room.
  auto sendWhenRoom = [&](const Bytes& m) {
    const size_t size = m.size();
    ASSERT_TRUE(eventually([&] { return backend.hasRoom(MidiRole::Out, std::span(&size, 1)); }));
    backend.send(MidiRole::Out, m);
  };
  for (size_t i = 0; i < sent.size(); ++i) {
    sendWhenRoom(sent[i]);
    if (i == 2) sendWhenRoom(sysexOf(limit + 1, 0x0A));
  }
  EXPECT_EQ(backend.sendFailures(MidiRole::Out), 1u);
  EXPECT_NE(backend.lastSendFailure(MidiRole::Out).find(std::to_string(limit + 1) + " bytes"), std::string::npos)
      << backend.lastSendFailure(MidiRole::Out);
  EXPECT_NE(backend.lastSendFailure(MidiRole::Out).find("at most " + std::to_string(limit) + " bytes"), std::string::npos)
      << backend.lastSendFailure(MidiRole::Out);
  ASSERT_TRUE(eventually([&] { return emulator.received().size() >= sent.size(); }))
      << emulator.received().size() << " of " << sent.size() << " arrived";
  EXPECT_EQ(emulator.received(), sent);
  std::vector<Bytes> heard;
  ASSERT_TRUE(eventually([&] {
    for (JackListener::Heard& h : listener.take()) heard.push_back(std::move(h.bytes));
    return heard.size() >= sent.size();
  }));
  EXPECT_EQ(heard, sent);
  EXPECT_EQ(listener.lostEvents(), 0u) << "libjack counted reservations that found no room";
  EXPECT_EQ(jackErrorLines.load(), 0) << "libjack printed from the process thread";
}

// A connection takes effect at a later JACK cycle than the one it is made
// in; a message written before is lost. Open returns at once, and what is
// sent right after it waits in the port's queue until the connection is in
// effect; a close lets what was sent go out first. A device's message
// reaches the program once the connection is in effect (the second cycle).
TEST(JackBackendOverJack, AMessageSentRightAfterOpeningArrivesEveryTime) {
  std::string serverError;
  // Short cycles, so that the 200 rounds take seconds, not minutes.
  ASSERT_TRUE(SharedJackServer::server(&serverError, 64)) << "JACK could not be started: " << serverError;
  DoruzEmulator emulator;
  DoruzEmulatorJackClient jackClient{emulator};
  std::string error;
  ASSERT_TRUE(jackClient.start(&error)) << error;
  JackBackend backend("Corvanta", MidiDelivery::Posted);
  std::vector<Bytes> arrived;
  backend.setPacketHandler([&](MidiRole, std::vector<uint8_t> packet) { arrived.push_back(std::move(packet)); });
  auto indexOf = [](const std::vector<MidiPortInfo>& ports, const char* name) {
    const auto it = std::find_if(ports.begin(), ports.end(), [&](const MidiPortInfo& p) { return p.displayName == name; });
    return it == ports.end() ? -1 : static_cast<int>(it - ports.begin());
  };
  const int out = indexOf(backend.destinations(), DoruzEmulatorJackClient::DestinationName);
  const int in = indexOf(backend.sources(), DoruzEmulatorJackClient::SourceName);
  ASSERT_GE(out, 0);
  ASSERT_GE(in, 0);
  auto cycles = JackMidiClient::open("Cycle Counter", {}, &error);
  ASSERT_TRUE(cycles) << error;

  constexpr int Rounds = 200;
  for (int round = 0; round < Rounds; ++round) {
    const Bytes toInstrument = {0xB0, 16, static_cast<uint8_t>(round % 128)};
    const Bytes fromInstrument = {0xB1, 17, static_cast<uint8_t>(round % 128)};
    ASSERT_TRUE(backend.open(MidiRole::Out, out));
    backend.send(MidiRole::Out, toInstrument);
    backend.close(MidiRole::Out);
    ASSERT_TRUE(backend.open(MidiRole::InstrumentIn, in));
    ASSERT_TRUE(waitForCycles(*cycles, 2));
    emulator.send(fromInstrument);
    ASSERT_TRUE(eventually([&] { return arrived.size() > static_cast<size_t>(round); })) << "round " << round;
    EXPECT_EQ(arrived.back(), fromInstrument) << "round " << round;
    backend.close(MidiRole::InstrumentIn);
  }
  ASSERT_TRUE(eventually([&] { return emulator.received().size() >= static_cast<size_t>(Rounds); }));
  ASSERT_EQ(emulator.received().size(), static_cast<size_t>(Rounds));
  for (int round = 0; round < Rounds; ++round)
    EXPECT_EQ(emulator.received()[static_cast<size_t>(round)], (Bytes{0xB0, 16, static_cast<uint8_t>(round % 128)}));
  EXPECT_EQ(arrived.size(), static_cast<size_t>(Rounds));
}

// The server going away closes our ports and tells the user once; nothing
// crashes afterwards, not even quitting.
TEST(JackPortLayer, AServerThatStopsClosesThePortsAndIsToldOnce) {
  std::string serverError;
  ASSERT_TRUE(SharedJackServer::server(&serverError)) << "JACK could not be started: " << serverError;
  ProgramFolder folder;
  DoruzEmulator emulator;
  DoruzEmulatorJackClient jackClient{emulator};
  std::string error;
  ASSERT_TRUE(jackClient.start(&error)) << error;
  std::vector<std::string> told;
  midiHooks().warn = [&](const std::string& text) { told.push_back(text); };
  M::MIDI_IN_STRING = DoruzEmulatorJackClient::SourceName;
  M::MIDI_OUT_STRING = DoruzEmulatorJackClient::DestinationName;
  qputenv("CORVANTA_MIDI_API", "jack");
  Declarations::MACX = true;
  MidiPorts::startPortLayer();
  MidiBackend* backend = MidiPorts::portBackend();
  ASSERT_TRUE(backend && backend->isOpen(MidiRole::Out));

  SharedJackServer::stop();
  ASSERT_TRUE(eventually([&] { return !told.empty(); })) << "the user was never told";
  M::Send_NRPN(1, 2);
  M::Poll();
  MIDI_OSX_Module::GetDeviceNamesOSX();
  QCoreApplication::processEvents();
  EXPECT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("The JACK server has stopped"), std::string::npos) << told[0];
  EXPECT_FALSE(backend->available());
  for (MidiRole role : {MidiRole::InstrumentIn, MidiRole::Out, MidiRole::VirtualSource, MidiRole::VirtualDest})
    EXPECT_FALSE(backend->isOpen(role));
  EXPECT_EQ(M::MIDIPORT_IN_COUNT, 0);
  // A server started again, and a client made on it, while the program still
  // holds its backend: libjack then frees the old server's clients, so the
  // program must not be holding one.
  ASSERT_TRUE(SharedJackServer::server(&serverError)) << serverError;
  auto other = JackMidiClient::open("Another Program", {}, &error);
  EXPECT_TRUE(other) << error;
  MidiPorts::stopPortLayer();
  EXPECT_EQ(told.size(), 1u);
  qunsetenv("CORVANTA_MIDI_API");
  midiHooks().warn = nullptr;
}

// Started with nothing named, the program talks to the MIDI system this
// computer has: a running JACK server is taken only when there is no ALSA
// sequencer, and a name always wins.
TEST(MidiApiForThisRun, WithNothingNamedARunningJackServerIsTakenWhenThereIsNoAlsaSequencer) {
  std::string serverError;
  ASSERT_TRUE(SharedJackServer::server(&serverError)) << serverError;
  const bool alsa = midiSystemPresent(MidiApiChoice::Alsa);
  qunsetenv("CORVANTA_MIDI_API");
  EXPECT_EQ(midiApiForThisRun(), alsa ? MidiApiChoice::Alsa : MidiApiChoice::Jack);

  qputenv("CORVANTA_MIDI_API", "alsa");
  EXPECT_EQ(midiApiForThisRun(), MidiApiChoice::Alsa);
  qunsetenv("CORVANTA_MIDI_API");

  const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
  qputenv("JACK_DEFAULT_SERVER", "corvanta-no-such-server");
  EXPECT_EQ(midiApiForThisRun(), MidiApiChoice::Alsa);
  qputenv("JACK_DEFAULT_SERVER", server);
}

INSTANTIATE_TEST_SUITE_P(PortLayers, JackIntegrationTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Callbacks" : "Polled"; });

}  // namespace
