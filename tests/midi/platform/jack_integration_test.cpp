#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

#include <rtmidi/RtMidi.h>

#include "core/program/doruz_program.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "core/sysex/ziz_midi_module.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"
#include "midi/rtmidi_backend.h"
#include "midi/ziz_midi_module.h"
#include "platform_support.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_server.h"
#include "support/jack_test_support.h"

namespace M = MIDI_Module;
namespace D = Declaration_Module;
using Bytes = std::vector<uint8_t>;

namespace {

[[maybe_unused]] auto* const jackEnvironment = ::testing::AddGlobalTestEnvironment(new SharedJackServer);

// The program's MIDI layer on RtMidi's JACK backend against the emulated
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
  const Bytes dump = ZZZZZ::Format_Doruz_Program(program, 1, 5);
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

  // What another program sees on the JACK graph.
  RtMidiIn otherIn(RtMidi::UNIX_JACK, "Another Program");
  RtMidiOut otherOut(RtMidi::UNIX_JACK, "Another Program");
  std::vector<std::string> sources, destinations;
  for (unsigned i = 0; i < otherIn.getPortCount(); ++i) sources.push_back(otherIn.getPortName(i));
  for (unsigned i = 0; i < otherOut.getPortCount(); ++i) destinations.push_back(otherOut.getPortName(i));
  auto has = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  EXPECT_EQ(has(sources, "Doruz V-Output Port:Doruz V-Output Port"), virtualPorts);
  EXPECT_EQ(has(destinations, "Doruz V-Input Port:Doruz V-Input Port"), virtualPorts);
}

// The backend alone: whatever RtMidi's thread receives reaches the handler on
// the event loop's thread, each message whole and in order; the polled form
// holds everything back until poll().
TEST(RtMidiBackendOverJack, DeliversEveryMessageWholeInOrderOnTheEventLoop) {
  std::string serverError;
  ASSERT_TRUE(SharedJackServer::server(&serverError))
      << "JACK could not be started, so the RtMidi backend was not tested on real ports: " << serverError;
  for (auto delivery : {RtMidiBackend::Delivery::Posted, RtMidiBackend::Delivery::Polled}) {
    const bool polled = delivery == RtMidiBackend::Delivery::Polled;
    SCOPED_TRACE(polled ? "polled" : "posted");
    DoruzEmulator emulator;
    DoruzEmulatorJackClient jackClient{emulator};
    std::string error;
    ASSERT_TRUE(jackClient.start(&error)) << error;
    RtMidiBackend backend(MidiApiChoice::Jack, "Corvanta", delivery);
    std::vector<Bytes> received;
    bool offTheEventLoop = false;
    backend.setPacketHandler([&](MidiRole role, std::vector<uint8_t> packet) {
      offTheEventLoop |= QThread::currentThread() != QCoreApplication::instance()->thread();
      if (role == MidiRole::InstrumentIn) received.push_back(std::move(packet));
    });
    const auto sources = backend.sources();
    const auto found = std::find_if(sources.begin(), sources.end(), [](const MidiPortInfo& p) {
      return p.displayName == DoruzEmulatorJackClient::SourceName;
    });
    ASSERT_NE(found, sources.end());
    ASSERT_TRUE(backend.open(MidiRole::InstrumentIn, static_cast<int>(found - sources.begin())));

    const std::vector<Bytes> sent = {emulator.programDump(0, 1), {0x90, 60, 100}, {0xF8}, {0xC0, 5}, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}};
    for (const Bytes& m : sent) emulator.send(m);
    ASSERT_TRUE(eventually([&] {
      if (polled) {
        // Whatever has arrived stays queued until the layer polls.
        const size_t before = received.size();
        QCoreApplication::processEvents();
        EXPECT_EQ(received.size(), before);
        backend.poll();
      }
      return received.size() >= sent.size();
    }));
    EXPECT_EQ(received, sent);
    EXPECT_FALSE(offTheEventLoop);
  }
}

// A system-exclusive message of n bytes in all.
Bytes sysexOf(size_t n, uint8_t fill) {
  Bytes m(n, fill);
  m.front() = 0xF0;
  m.back() = 0xF7;
  return m;
}

// What the backend's limit rests on: RtMidi's JACK output loses a message of
// 16,380 bytes or more and says nothing, and carries 16,379 bytes whole. When
// this fails, the installed RtMidi has changed: measure its limit again.
TEST(RtMidiJackOutput, DropsALongerMessageWithoutAWord) {
  std::string serverError;
  ASSERT_TRUE(SharedJackServer::server(&serverError)) << "JACK could not be started: " << serverError;
  DoruzEmulator emulator;
  DoruzEmulatorJackClient jackClient{emulator};
  std::string error;
  ASSERT_TRUE(jackClient.start(&error)) << error;
  RtMidiOut out(RtMidi::UNIX_JACK, "Another Program");
  int errors = 0;
  out.setErrorCallback([](RtMidiError::Type, const std::string&, void* count) { ++*static_cast<int*>(count); },
                       &errors);
  for (unsigned i = 0; i < out.getPortCount(); ++i)
    if (out.getPortName(i) == DoruzEmulatorJackClient::DestinationName) out.openPort(i);
  ASSERT_TRUE(out.isPortOpen());

  for (const Bytes& m : {sysexOf(16380, 0x01), sysexOf(16379, 0x02), sysexOf(50, 0x03)}) out.sendMessage(&m);
  ASSERT_TRUE(eventually([&] { return emulator.receivedSysex().size() >= 2; }));
  EXPECT_EQ(emulator.receivedSysex(), (std::vector<Bytes>{sysexOf(16379, 0x02), sysexOf(50, 0x03)}));
  EXPECT_EQ(errors, 0);
}

// So the backend refuses such a message itself, as a failed send with the
// reason, and everything else still goes, in order.
TEST(RtMidiBackendOverJack, AMessageLongerThanJackCarriesIsAFailedSend) {
  std::string serverError;
  ASSERT_TRUE(SharedJackServer::server(&serverError)) << "JACK could not be started: " << serverError;
  DoruzEmulator emulator;
  DoruzEmulatorJackClient jackClient{emulator};
  std::string error;
  ASSERT_TRUE(jackClient.start(&error)) << error;
  RtMidiBackend backend(MidiApiChoice::Jack);
  const auto destinations = backend.destinations();
  const auto found = std::find_if(destinations.begin(), destinations.end(), [](const MidiPortInfo& p) {
    return p.displayName == DoruzEmulatorJackClient::DestinationName;
  });
  ASSERT_NE(found, destinations.end());
  ASSERT_TRUE(backend.open(MidiRole::Out, static_cast<int>(found - destinations.begin())));

  backend.send(MidiRole::Out, sysexOf(16379, 0x01));
  EXPECT_EQ(backend.sendFailures(MidiRole::Out), 0u);
  backend.send(MidiRole::Out, sysexOf(16380, 0x02));
  EXPECT_EQ(backend.sendFailures(MidiRole::Out), 1u);
  EXPECT_NE(backend.lastError().find("16380 bytes"), std::string::npos) << backend.lastError();
  EXPECT_NE(backend.lastError().find("at most 16379 bytes"), std::string::npos) << backend.lastError();
  EXPECT_EQ(backend.lastSendFailure(MidiRole::Out), backend.lastError());
  backend.send(MidiRole::Out, sysexOf(50, 0x03));
  EXPECT_EQ(backend.sendFailures(MidiRole::Out), 1u);
  ASSERT_TRUE(eventually([&] { return emulator.receivedSysex().size() >= 2; }));
  EXPECT_EQ(emulator.receivedSysex(), (std::vector<Bytes>{sysexOf(16379, 0x01), sysexOf(50, 0x03)}));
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
