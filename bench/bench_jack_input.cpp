// The time from the JACK cycle that carries a message to the program to the
// moment the message reaches the receive dispatcher on the event loop: the
// JACK backend's process callback, its ring buffer, the wake-up of the event
// loop and the delivery. Another client writes one controller message in its
// own process callback and notes the time there; the program's instrument
// input is connected to it, the port layer's handler notes the arrival.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <jack/jack.h>
#include <jack/midiport.h>

#include "midi/jack_backend.h"
#include "midi/port_readers.h"
#include "support/jack_server.h"

namespace {

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "bench_jack_input";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* instance = new QCoreApplication(argc, argv);
  return *instance;
}

// A device on the graph that sends one message when asked, from its process
// callback, and notes the time of that cycle.
class TimedSource {
 public:
  bool start() {
    client_ = jack_client_open("Latency Source", JackNoStartServer, nullptr);
    if (!client_) return false;
    port_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client_, &TimedSource::process, this);
    return port_ && jack_activate(client_) == 0;
  }
  ~TimedSource() {
    if (!client_) return;
    jack_deactivate(client_);
    jack_client_close(client_);
  }
  void request(uint8_t value) { request_.store(value, std::memory_order_release); }
  int64_t sentAtNs() const { return sentAt_.load(std::memory_order_acquire); }

 private:
  static int process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<TimedSource*>(arg);
    const int64_t cycle = nowNs();
    void* buffer = jack_port_get_buffer(self->port_, frames);
    jack_midi_clear_buffer(buffer);
    const int value = self->request_.exchange(-1, std::memory_order_acq_rel);
    if (value >= 0) {
      const jack_midi_data_t message[] = {0xB0, 0x10, static_cast<jack_midi_data_t>(value)};
      jack_midi_event_write(buffer, 0, message, sizeof message);
      self->sentAt_.store(cycle, std::memory_order_release);
    }
    return 0;
  }

  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  std::atomic<int> request_{-1};
  std::atomic<int64_t> sentAt_{0};
};

void BM_JackCycleToDispatcher(benchmark::State& state) {
  app();
  std::string error;
  const auto server = JackServer::start(&error, static_cast<int>(state.range(0)));
  TimedSource source;
  if (!server || !source.start()) {
    state.SkipWithError(("no JACK server: " + error).c_str());
    return;
  }
  JackBackend backend("Corvanta", MidiDelivery::Posted);
  int64_t arrivedAt = 0;
  int arrivedValue = -1;
  backend.setPacketHandler([&](MidiRole role, std::vector<uint8_t> packet) {
    arrivedAt = nowNs();
    if (packet.size() == 3) arrivedValue = packet[2];
    PortReaders::route(role, packet);
  });
  const auto sources = backend.sources();
  const auto found = std::find_if(sources.begin(), sources.end(),
                                  [](const MidiPortInfo& p) { return p.displayName == "Latency Source:out"; });
  if (found == sources.end() || !backend.open(MidiRole::InstrumentIn, static_cast<int>(found - sources.begin()))) {
    state.SkipWithError("the program's input could not be connected to the source");
    return;
  }

  std::vector<double> latencies;
  std::mt19937 random(5);
  std::uniform_int_distribution<int> pauseUs(0, 3000);  // meet the cycle at every phase
  int value = 0;
  for (auto _ : state) {
    for (int i = 0; i < 500; ++i) {
      value = (value + 1) % 128;
      source.request(static_cast<uint8_t>(value));
      // Asleep in the event loop until something wakes it, as the program is.
      QElapsedTimer waited;
      waited.start();
      QTimer watchdog;
      watchdog.start(100);
      while (arrivedValue != value && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      if (arrivedValue != value) {
        state.SkipWithError("a message never arrived");
        return;
      }
      latencies.push_back(static_cast<double>(arrivedAt - source.sentAtNs()) / 1000.0);
      QThread::usleep(static_cast<unsigned long>(pauseUs(random)));
    }
  }
  std::sort(latencies.begin(), latencies.end());
  auto at = [&](double q) { return latencies[static_cast<size_t>(q * static_cast<double>(latencies.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p90_us"] = at(0.9);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = latencies.back();
  state.counters["messages"] = static_cast<double>(latencies.size());
}
BENCHMARK(BM_JackCycleToDispatcher)->ArgName("frames")->Arg(64)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
