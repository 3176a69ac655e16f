// MIDI path figures: a burst of received NRPNs applied by one drain, the time
// from a parameter change to its four messages at the backend, and how
// responsive the event loop stays while a bank of dumps waits in the output
// queue.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "core/params/map_module.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "midi/loopback_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "midi/receive_dispatcher.h"

#include "counting_backend.h"

namespace {

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "bench_midi";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* instance = new QCoreApplication(argc, argv);
  return *instance;
}

std::vector<uint8_t> nrpnBurst(int count) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < count; ++i) {
    const int number = i % 100;
    const int value = i % 128;
    const uint8_t part[] = {0xB0, 99, 0, 0xB0, 98, static_cast<uint8_t>(number), 0xB0, 6, 0, 0xB0, 38,
                            static_cast<uint8_t>(value)};
    bytes.insert(bytes.end(), std::begin(part), std::end(part));
  }
  return bytes;
}

void BM_DrainOf2000ReceivedNrpns(benchmark::State& state) {
  app();
  ProgramState::resetAll();
  LoopbackBackend backend;
  backend.openAll();
  MIDI_Module::setBackend(&backend);
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  // Entries 0 to 99 cover every parameter number nrpnBurst produces.
  for (int n = 0; n < 100; ++n) {
    MapModule::PAMP[static_cast<size_t>(n)] = n;
    Declaration_Module::sp_max[static_cast<size_t>(n)] = 127;
  }
  uint64_t applied = 0;
  // OR-ing with 1 makes each term nonzero, so every applied pair changes the total that
  // DoNotOptimize keeps.
  midiHooks().receiveParam = [&](int index, int value) { applied += static_cast<uint64_t>(index + value) | 1; };
  const std::vector<uint8_t> burst = nrpnBurst(2000);
  for (auto _ : state) {
    // Only the drain is timed; the injection of the 24,000 bytes is paused out.
    state.PauseTiming();
    backend.inject(MidiRole::InstrumentIn, burst);
    state.ResumeTiming();
    MIDI_Module::PArMIDITimer_Action();
  }
  benchmark::DoNotOptimize(applied);
  state.counters["pairs"] = 2000;
  MIDI_Module::setBackend(nullptr);
  MapModule::clear();
}
BENCHMARK(BM_DrainOf2000ReceivedNrpns)->Unit(benchmark::kMicrosecond);

// Unlike the drain-only benchmark, injection is timed too, the receive hook does nothing, and
// sp_max is left as resetAll set it.
void BM_ReceiveAndDrain2000Nrpns(benchmark::State& state) {
  app();
  ProgramState::resetAll();
  LoopbackBackend backend;
  backend.openAll();
  MIDI_Module::setBackend(&backend);
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  for (int n = 0; n < 100; ++n) MapModule::PAMP[static_cast<size_t>(n)] = n;
  midiHooks().receiveParam = [](int, int) {};
  const std::vector<uint8_t> burst = nrpnBurst(2000);
  for (auto _ : state) {
    backend.inject(MidiRole::InstrumentIn, burst);
    MIDI_Module::PArMIDITimer_Action();
  }
  MIDI_Module::setBackend(nullptr);
  MapModule::clear();
}
BENCHMARK(BM_ReceiveAndDrain2000Nrpns)->Unit(benchmark::kMicrosecond);

void BM_SendNrpnToBackend(benchmark::State& state) {
  app();
  ProgramState::resetAll();
  CountingBackend backend;
  MIDI_Module::setBackend(&backend);
  int number = 0;
  for (auto _ : state) {
    MIDI_Module::Send_NRPN(number, 64);
    // The number wraps over 0 to 511.
    number = (number + 1) & 511;
  }
  // Every Send_NRPN must reach the backend as exactly four messages; any other total flags the
  // run.
  if (backend.messages != 4 * static_cast<uint64_t>(state.iterations())) state.SkipWithError("messages lost");
  MIDI_Module::setBackend(nullptr);
}
BENCHMARK(BM_SendNrpnToBackend)->Unit(benchmark::kNanosecond);

// How late a 1 ms timer is served while `busy` says work is pending: the
// gaps between its calls, less the 1 ms asked for.
std::vector<double> probeLateness(const std::function<bool()>& busy) {
  // The loop is driven by app().exec() and ends at the first tick where busy() is false, so at
  // least one sample is always taken.
  std::vector<double> late;
  QElapsedTimer since;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(1);
  qint64 last = 0;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = since.nsecsElapsed();
    // The gap since the last tick, less the 1 ms asked for, is floored at zero. For example, a gap
    // of 3.4 ms records 2.4 ms. The first gap is measured from since.start().
    late.push_back(std::max(0.0, static_cast<double>(now - last) / 1e6 - 1.0));
    last = now;
    if (!busy()) app().quit();
  });
  since.start();
  probe.start();
  app().exec();
  probe.stop();
  return late;
}

// An empty vector leaves the counters unset.
void report(benchmark::State& state, std::vector<double> late, const std::string& prefix) {
  if (late.empty()) return;
  std::sort(late.begin(), late.end());
  state.counters[prefix + "worst_ms"] = late.back();
  // The index is size * 99 / 100 after sorting; for example, 1000 samples gives index 990.
  state.counters[prefix + "p99_ms"] = late[late.size() * 99 / 100];
  state.counters[prefix + "over5ms"] = static_cast<double>(std::count_if(late.begin(), late.end(), [](double l) { return l > 5.0; }));
}

// 128 program dumps handed to the queue at once drain over 128 rests of
// 50 ms; meanwhile a 1 ms timer measures how late the event loop serves it.
// The same probe over an idle second gives the machine's own noise.
void BM_EventLoopWhileABankIsQueued(benchmark::State& state) {
  app();
  ProgramState::resetAll();
  CountingBackend backend;
  MIDI_Module::setBackend(&backend);
  // Each dump is a 300-byte SysEx frame: 0xF0 first, 0xF7 last, 0x11 in between.
  std::vector<uint8_t> dump(300, 0x11);
  dump.front() = 0xF0;
  dump.back() = 0xF7;
  for (auto _ : state) {
    QElapsedTimer idleClock;
    idleClock.start();
    // The idle probe stops after 1000 ms of wall time.
    report(state, probeLateness([&] { return idleClock.elapsed() < 1000; }), "idle_");

    // The counter is zeroed so that only the 128 dumps are compared against 128.
    backend.messages = 0;
    QElapsedTimer enqueueClock;
    enqueueClock.start();
    for (int i = 0; i < 128; ++i) MIDI_Module::Send_sysex(true, dump);
    state.counters["enqueue_128_ms"] = static_cast<double>(enqueueClock.nsecsElapsed()) / 1e6;
    // The event loop runs until the output queue reports idle, so the whole bank drains inside
    // this call.
    report(state, probeLateness([] { return !MIDI_Module::outputQueue().idle(); }), "queued_");
    if (backend.messages != 128) state.SkipWithError("dumps lost");
    state.counters["longest_pump_ms"] = static_cast<double>(MIDI_Module::outputQueue().longestPumpNs()) / 1e6;
  }
  MIDI_Module::setBackend(nullptr);
}
BENCHMARK(BM_EventLoopWhileABankIsQueued)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
