// Bank transfers over real JACK MIDI against the emulated instrument, its
// cable at 3,125 bytes per second (5-pin MIDI) or at full speed: the whole
// program started the ordinary way, the "Receive" and "Transmit" windows
// clicked as the user does, the pacing slider at its first value (11 ms).
//
// Reported: the total time against the reference the transfer cannot beat
// by its own rules, as a ratio. "additive" is wire time + a 50 ms rest per
// system-exclusive message + the pacing, one after the other; "floor" lets
// them overlap as the output queue does (the rest runs from the moment a
// message is handed over, a transmit's pacing from the moment the dump
// before was handed over, a receive's from the moment the answer came, the
// cable carries one message after another). And the event loop's responsiveness
// while the transfer runs: the longest single event handler, and a 1 ms
// probe timer's worst lateness against an idle second of the same probe
// (the machine's own noise).
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "banks/bank_transfers.h"
#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "base/problem_report.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_listener.h"
#include "support/jack_server.h"
#include "support/jack_sleeper.h"
#include "support/program_on_jack.h"
#include "support/request_watch.h"

namespace {

constexpr int Programs = 128;
constexpr double PacingMs = 11;  // slider at 1
constexpr double RestMs = 50;
constexpr double DumpBytes = 300;
constexpr double RequestBytes = 7;

// Times every event the loop hands out: the longest is the longest any
// handler (ours, the emulator's, Qt's own) kept the loop from the next one.
class TimingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_++ > 0) {
      const bool handled = QApplication::notify(receiver, event);
      --depth_;
      return handled;
    }
    // Named before: the event may end the receiver (a deferred delete).
    const char* const what = receiver->metaObject()->className();
    const int type = event->type();
    QElapsedTimer t;
    t.start();
    const bool handled = QApplication::notify(receiver, event);
    --depth_;
    if (t.nsecsElapsed() > longestNs) {
      longestNs = t.nsecsElapsed();
      longestWhat = std::string(what) + " event " + std::to_string(type);
    }
    return handled;
  }
  qint64 longestNs = 0;
  std::string longestWhat;

 private:
  int depth_ = 0;
};

TimingApplication& app() {
  static TimingApplication* a = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_bank_transfers";
    static char* argv[] = {name, nullptr};
    return new TimingApplication(argc, argv);
  }();
  return *a;
}

JackServer* jack(std::string* error) {
  // 256 frames at 48 kHz (5.3 ms), a period musicians use; each message
  // leaves one period after it was handed over. CORVANTA_BENCH_FRAMES sets
  // another.
  const int frames = qEnvironmentVariableIntValue("CORVANTA_BENCH_FRAMES");
  static std::unique_ptr<JackServer> server = JackServer::start(error, frames > 0 ? frames : 256);
  return server.get();
}

double wireMs(double bytes, int speed) { return speed > 0 ? bytes * 1000.0 / speed : 0.0; }

// Runs `work` (which starts the transfer) until `done`, with the probe
// measuring how late the event loop serves a 1 ms timer meanwhile.
struct Measured {
  double totalMs = 0;
  std::vector<double> late;
  double longestHandlerMs = 0;
  std::string longestWhat;
};

// The window's first paint and the like happen before the transfer starts.
void settle() {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 10);
}
Measured measure(const std::function<void()>& work, const std::function<bool()>& done, int limitMs) {
  Measured m;
  QElapsedTimer since;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(1);
  qint64 last = 0;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = since.nsecsElapsed();
    m.late.push_back(std::max(0.0, static_cast<double>(now - last) / 1e6 - 1.0));
    last = now;
    if (done() || since.elapsed() > limitMs) app().quit();
  });
  since.start();
  probe.start();
  work();
  app().longestNs = 0;
  app().longestWhat.clear();
  app().exec();
  probe.stop();
  m.totalMs = static_cast<double>(since.nsecsElapsed()) / 1e6;
  m.longestHandlerMs = static_cast<double>(app().longestNs) / 1e6;
  m.longestWhat = app().longestWhat;
  return m;
}

void report(benchmark::State& state, const Measured& m, double additiveMs, double floorMs) {
  std::vector<double> late = m.late;
  std::sort(late.begin(), late.end());
  state.counters["total_ms"] = m.totalMs;
  state.counters["additive_ms"] = additiveMs;
  state.counters["ratio_additive"] = m.totalMs / additiveMs;
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio_floor"] = m.totalMs / floorMs;
  if (!late.empty()) {
    state.counters["worst_wait_ms"] = late.back();
    state.counters["p999_wait_ms"] = late[late.size() * 999 / 1000];
    state.counters["waits_over_5ms"] = static_cast<double>(std::count_if(late.begin(), late.end(), [](double l) { return l > 5.0; }));
  }
  state.counters["longest_handler_ms"] = m.longestHandlerMs;
  state.SetLabel("longest: " + m.longestWhat);
  state.counters["longest_pump_ms"] = static_cast<double>(MIDI_Module::outputQueue().longestPumpNs()) / 1e6;
}

// One run of the program against the emulator on its cable.
class Session {
 public:
  explicit Session(int bytesPerSecond) {
    app();
    ProgramState::resetAll();
    ProblemReport::handler() = [this](const std::string& text) { problems += text + "\n"; };
    emulator.wireBytesPerSecond = bytesPerSecond;
    std::string error;
    if (!jack(&error)) {
      failure = "no JACK server: " + error;
      return;
    }
    if (!client.start(&error) || !ProgramOnJack::start(dir.path(), ModuleNew::DesktopModel, &error)) failure = error;
  }
  ~Session() {
    if (M_REC* w = M_REC::current()) w->close();
    if (M_TRN* w = M_TRN::current()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProgramOnJack::stop();
    ProblemReport::handler() = nullptr;
  }

  QTemporaryDir dir;
  DoruzEmulator emulator{ModuleNew::DesktopModel};
  DoruzEmulatorJackClient client{emulator};
  std::string failure;
  std::string problems;
};

void idleBaseline(benchmark::State& state) {
  const Measured idle = measure([] {}, [] { return false; }, 1000);
  std::vector<double> late = idle.late;
  std::sort(late.begin(), late.end());
  if (!late.empty()) state.counters["idle_worst_wait_ms"] = late.back();
}

// False (the run skipped) when the program could not start on the emulator.
bool ready(benchmark::State& state, const Session& s) {
  if (!s.failure.empty()) {
    state.SkipWithError(s.failure.c_str());
    return false;
  }
  idleBaseline(state);
  return true;
}

void BM_BankReceive(benchmark::State& state) {
  const int speed = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Session s(speed);
    if (!ready(state, s)) return;
    BankTransfers::showReceive(BankTransferKind::BankB);
    QPointer<M_REC> w(M_REC::current());
    settle();
    const Measured m = measure([&] { w->StartCom->click(); }, [&] { return !w || !w->isVisible(); }, 120000);
    for (int p = 0; p < Programs; ++p)
      if (*Declaration_Module::EVL_PROG[1][static_cast<size_t>(p)]->Data() != s.emulator.banks[1][static_cast<size_t>(p)]) {
        state.SkipWithError("the bank did not arrive whole");
        return;
      }
    const double wire = wireMs(RequestBytes + DumpBytes, speed);
    report(state, m, Programs * (wire + RestMs + PacingMs), Programs * std::max(RestMs, wire + PacingMs));
    state.counters["wire_ms"] = Programs * wire;
  }
}
BENCHMARK(BM_BankReceive)->ArgName("bytes_per_s")->Arg(0)->Arg(3125)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BankTransmit(benchmark::State& state) {
  const int speed = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Session s(speed);
    if (!ready(state, s)) return;
    BankTransfers::transmitBanks(BankTransferKind::BankC);
    QPointer<M_TRN> w(M_TRN::current());
    settle();
    // Done when the instrument holds the last program, not when the window says so.
    const auto& table = Declaration_Module::EVL_PROG[2];
    const Measured m = measure([&] { w->StartCom->click(); },
                               [&] { return s.emulator.receivedSysex().size() >= static_cast<size_t>(Programs); }, 120000);
    for (int p = 0; p < Programs; ++p)
      if (s.emulator.banks[2][static_cast<size_t>(p)] != *table[static_cast<size_t>(p)]->Data()) {
        state.SkipWithError("the bank did not arrive whole");
        return;
      }
    const double wire = wireMs(DumpBytes, speed);
    // The first dump waits for one pacing delay; after that the cable, the
    // rest and the pacing overlap.
    report(state, m, Programs * (wire + RestMs + PacingMs),
           PacingMs + wire + (Programs - 1) * std::max({wire, RestMs, PacingMs}));
    state.counters["wire_ms"] = Programs * wire;
  }
}
BENCHMARK(BM_BankTransmit)->ArgName("bytes_per_s")->Arg(0)->Arg(3125)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// All three banks transmitted (384 dumps), as heard on the wire by another
// program joined to our output: the total time, and the median and the
// longest time between two dumps in JACK's frames (the instrument hears them
// at the same frames). Run it with CORVANTA_BENCH_FRAMES=4096 to see a
// period longer than the rest after each dump.
void BM_BankTransmitAll(benchmark::State& state) {
  constexpr int AllPrograms = 3 * Programs;
  for (auto _ : state) {
    Session s(0);
    if (!ready(state, s)) return;
    JackListener listener;
    std::string error;
    if (!listener.start("Corvanta:out", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    BankTransfers::transmitBanks(BankTransferKind::AllBanks);
    QPointer<M_TRN> w(M_TRN::current());
    settle();
    listener.take();
    std::vector<int64_t> dumpFrames;
    const Measured m = measure([&] { w->StartCom->click(); },
                               [&] {
                                 for (const JackListener::Heard& h : listener.take())
                                   if (h.bytes.size() == DumpBytes && h.bytes.front() == 0xF0)
                                     dumpFrames.push_back(h.frame);
                                 return dumpFrames.size() >= static_cast<size_t>(AllPrograms);
                               },
                               300000);
    if (dumpFrames.size() < static_cast<size_t>(AllPrograms)) {
      state.SkipWithError("not every dump was heard");
      return;
    }
    std::vector<double> gapsMs;
    for (size_t i = 1; i < dumpFrames.size(); ++i)
      gapsMs.push_back(static_cast<double>(dumpFrames[i] - dumpFrames[i - 1]) * 1000.0 / 48000.0);
    std::sort(gapsMs.begin(), gapsMs.end());
    report(state, m, AllPrograms * (RestMs + PacingMs), PacingMs + (AllPrograms - 1) * RestMs);
    state.counters["median_gap_ms"] = gapsMs[gapsMs.size() / 2];
    state.counters["shortest_gap_ms"] = gapsMs.front();
    state.counters["longest_gap_ms"] = gapsMs.back();
    state.counters["wire_span_ms"] = static_cast<double>(dumpFrames.back() - dumpFrames.front()) * 1000.0 / 48000.0;
  }
}
BENCHMARK(BM_BankTransmitAll)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// All three banks received while the server's cycles run late now and then,
// as on a busy computer: another client sleeps 30 ms in its cycle once a
// second, and the server waits for it. Reported besides the total: the time
// between two requests as the instrument hears them, at the start and at the
// end of the receive (median of 20), the retry questions (each answered OK)
// and the programs in.
void BM_BankReceiveLateCycles(benchmark::State& state) {
  const int speed = static_cast<int>(state.range(0));
  constexpr int AllPrograms = 3 * Programs;
  for (auto _ : state) {
    Session s(speed);
    if (!ready(state, s)) return;
    JackSleeper sleeper;
    std::string error;
    if (!sleeper.start(&error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    BankTransfers::showReceive(BankTransferKind::AllBanks);
    QPointer<M_REC> w(M_REC::current());
    settle();
    sleeper.sleepEvery(1000, 30);
    RequestWatch watch(s.emulator);
    const Measured m = measure([&] { w->StartCom->click(); }, [&] { return !w || !w->isVisible(); }, 300000);
    sleeper.sleepEvery(0, 0);
    int arrived = 0;
    for (int b = 0; b < 3; ++b)
      for (int p = 0; p < Programs; ++p)
        arrived += *Declaration_Module::EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(p)]->Data() ==
                   s.emulator.banks[static_cast<size_t>(b)][static_cast<size_t>(p)];
    const double wire = wireMs(RequestBytes + DumpBytes, speed);
    report(state, m, AllPrograms * (wire + RestMs + PacingMs), AllPrograms * std::max(RestMs, wire + PacingMs));
    state.counters["gap_start_ms"] = watch.firstGaps();
    state.counters["gap_end_ms"] = watch.lastGaps();
    state.counters["questions"] = watch.questions;
    state.counters["programs_in"] = arrived;
  }
}
BENCHMARK(BM_BankReceiveLateCycles)->ArgName("bytes_per_s")->Arg(3125)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
