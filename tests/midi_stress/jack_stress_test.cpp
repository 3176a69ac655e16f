#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <QThread>

#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "midi/jack_backend.h"
#include "midi/jack_midi_client.h"
#include "midi/midi_backend.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"
#include "midi/platform/platform_support.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_test_support.h"

namespace M = MIDI_Module;

namespace {

[[maybe_unused]] auto* const jackEnvironment = ::testing::AddGlobalTestEnvironment(new SharedJackServer);

// Another program that rewires the graph without a pause: its two ports,
// made before its client runs, joined to and parted from the instrument's
// ports, over and over. Each change makes the server tell every running
// client, ours too, whose libjack then walks that client's port list.
class RewiringDevice {
 public:
  bool start(std::string* error) {
    client_ = JackMidiClient::open("Rewiring Device", {{"in", true}, {"out", false}}, error);
    if (!client_) return false;
    thread_ = std::thread([this] { run(); });
    return true;
  }
  ~RewiringDevice() { halt(); }
  // Stops the rewiring and waits for it: nothing on its thread calls libjack
  // after this.
  void halt() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  uint64_t rewirings() const { return rewirings_; }

 private:
  void run() {
    const std::string in = client_->portName(0), out = client_->portName(1);
    while (!stop_ && client_->running()) {
      client_->connect(out, DoruzEmulatorJackClient::DestinationName);
      client_->connect(DoruzEmulatorJackClient::SourceName, in);
      client_->disconnect(out, DoruzEmulatorJackClient::DestinationName);
      client_->disconnect(DoruzEmulatorJackClient::SourceName, in);
      ++rewirings_;
      // A breath for the server's request thread, which our client's
      // requests queue behind: still a thousand graph changes a second.
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  std::unique_ptr<JackMidiClient> client_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> rewirings_{0};
};

// The other programs on the graph: the instrument and a client rewiring it.
struct OtherPrograms {
  explicit OtherPrograms(DoruzEmulator& emulator) : instrument{emulator} {}
  bool start(std::string* error) { return instrument.start(error) && rewiring.start(error); }
  DoruzEmulatorJackClient instrument;
  RewiringDevice rewiring;
};

bool serverEnded() { return !SharedJackServer::current() || !SharedJackServer::current()->running(); }

// The whole port layer started, its devices closed and opened again as MIDI
// Setup does, and stopped, 2,000 times on both port layers, while another
// client rewires the graph nonstop. Before our ports were all made before
// the client ran, this crashed inside libjack within a few hundred rounds.
TEST(JackPortLayerStress, StartingChoosingAndStoppingTwoThousandTimesWhileTheGraphChangesNeverCrashes) {
  std::string serverError;
  // A short period: each connection waits for two cycles. The server keeps
  // its cycles as a musician's does: one that waits for every client stalls
  // for good ("Driver is not running") when a client closes while the graph
  // changes nonstop and the machine is slow, as under the sanitizers.
  ASSERT_TRUE(SharedJackServer::server(&serverError, 128, /*waitForClients=*/false)) << "JACK could not be started: " << serverError;
  ProgramFolder folder;
  DoruzEmulator emulator;
  auto others = std::make_unique<OtherPrograms>(emulator);
  std::string error;
  ASSERT_TRUE(others->start(&error)) << error;
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  Declarations::QHEAD = {0xF0, 0x01, 0x25};
  qputenv("CORVANTA_MIDI_API", "jack");

  constexpr int Rounds = 2000;
  int refused = 0, refusedInARow = 0, serverEnds = 0;
  uint64_t rewirings = 0;
  for (int round = 0; round < Rounds; ++round) {
    if (serverEnded()) {
      // jackd itself has ended, rarely, as a client opened during the
      // rewiring: the server's failure, which ours must outlive. Every
      // client of the dead server is closed before one opens on a new
      // server (libjack frees them all at that open), and the rounds go on.
      others->rewiring.halt();
      rewirings += others->rewiring.rewirings();
      std::fprintf(stderr, "Round %d: the JACK server ended; starting another.\n", round);
      ASSERT_LT(++serverEnds, 4) << "the JACK server keeps ending";
      others.reset();
      SharedJackServer::stop();  // prints how it ended
      ASSERT_TRUE(SharedJackServer::server(&serverError, 128, /*waitForClients=*/false)) << "JACK could not be started again: " << serverError;
      others = std::make_unique<OtherPrograms>(emulator);
      ASSERT_TRUE(others->start(&error)) << error;
    }
    M::MIDI_IN_STRING = DoruzEmulatorJackClient::SourceName;
    M::MIDI_OUT_STRING = DoruzEmulatorJackClient::DestinationName;
    Declarations::MACX = round % 2 == 0;
    MidiPorts::startPortLayer();
    const auto* jack = dynamic_cast<const JackBackend*>(MidiPorts::portBackend());
    ASSERT_TRUE(jack) << "round " << round;
    if (!jack->available()) {
      // A server starved of time by a loaded machine refuses new clients for
      // a while ("Driver is not running"): a refusal, not a crash, and the
      // round is run again.
      MidiPorts::stopPortLayer();
      if (serverEnded()) {
        --round;
        continue;
      }
      if (refusedInARow + 1 == 50) others->rewiring.halt();
      ASSERT_LT(++refusedInARow, 50) << "round " << round << ": " << jack->unavailableReason() << "\n"
                                     << SharedJackServer::current()->lastWords();
      ++refused;
      QThread::msleep(100);
      --round;
      continue;
    }
    refusedInARow = 0;
    ASSERT_GE(M::MIDI_OUT_NUMBER, 0) << "round " << round << ": " << jack->openFailure();
    ASSERT_GE(M::MIDI_IN_NUMBER, 0) << "round " << round << ": " << jack->openFailure();
    MidiPorts::deactivate(MidiRole::Out);
    MidiPorts::deactivate(MidiRole::InstrumentIn);
    ASSERT_TRUE(MidiPorts::activate(MidiRole::Out, M::MIDI_OUT_NUMBER, M::MIDI_OUT_STRING))
        << "round " << round << ": " << jack->openFailure();
    ASSERT_TRUE(MidiPorts::activate(MidiRole::InstrumentIn, M::MIDI_IN_NUMBER, M::MIDI_IN_STRING))
        << "round " << round << ": " << jack->openFailure();
    M::Send_NRPN(round % 512, 0);
    MidiPorts::stopPortLayer();
  }

  // And the layer still works.
  Declarations::MACX = true;
  MidiPorts::startPortLayer();
  M::Poll();
  EXPECT_TRUE(eventually([] { return M::Stat() != "Not Connected"; })) << "no identity reply after the rounds";
  MidiPorts::stopPortLayer();
  qunsetenv("CORVANTA_MIDI_API");
  others->rewiring.halt();
  rewirings += others->rewiring.rewirings();
  RecordProperty("rewirings", static_cast<int>(rewirings));
  RecordProperty("refusedStarts", refused);
  RecordProperty("serverEnds", serverEnds);
  std::printf("%d rounds while the other client rewired the graph %llu times; the server refused %d starts and "
              "ended by itself %d times\n",
              Rounds, static_cast<unsigned long long>(rewirings), refused, serverEnds);
}

}  // namespace
