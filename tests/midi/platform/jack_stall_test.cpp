#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/state/declarations.h"
#include "midi/jack_backend.h"
#include "midi/midi_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "midi/midi_ports.h"
#include "platform_support.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_listener.h"
#include "support/jack_sleeper.h"
#include "support/jack_test_support.h"

namespace M = MIDI_Module;
using Nrpns = std::vector<std::pair<int, int>>;

namespace {

[[maybe_unused]] auto* const jackEnvironment = ::testing::AddGlobalTestEnvironment(new SharedJackServer);

// The program's MIDI layer on a JACK server that stalls without going away:
// the server waits for every client (-S) and for as long as a minute (-t),
// and one client hangs in its process callback when the test says, so that
// no cycle runs meanwhile, as when a program hangs inside JACK or the audio
// interface goes away under jackd.
class JackStall : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(SharedJackServer::server(&error, 256, true, 60000)) << "JACK could not be started: " << error;
    ASSERT_TRUE(jackClient.start(&error)) << error;
    ASSERT_TRUE(sleeper.start(&error)) << error;
    midiHooks().warn = [this](const std::string& text) { told.push_back(text); };
    midiHooks().outputStopped = [this](const std::string& reason) {
      stopped.push_back(reason);
      return false;
    };
    M::MIDI_IN_STRING = DoruzEmulatorJackClient::SourceName;
    M::MIDI_OUT_STRING = DoruzEmulatorJackClient::DestinationName;
    qputenv("CORVANTA_MIDI_API", "jack");
    Declarations::MACX = true;
    MidiPorts::startPortLayer();
    ASSERT_TRUE(M::outputOpen());
    // The layer works before the stall.
    M::Send_NRPN(1, 1);
    ASSERT_TRUE(eventually([&] { return emulator.nrpns().size() == 1; }));
  }
  void TearDown() override {
    MidiPorts::stopPortLayer();
    qunsetenv("CORVANTA_MIDI_API");
  }

  // A listener as another destination on the graph, and its row in the
  // MIDI setup window's output list.
  void startNextDevice(JackListener& next, int& row) {
    std::string error;
    ASSERT_TRUE(next.start("Doruz Emulator Out:MIDI Out", &error)) << error;
    MidiPorts::listDestinations();
    for (int k = 0; k < M::MIDIPORT_OUT_COUNT; ++k)
      if (M::MIDIPORT_OUT_NAME[static_cast<size_t>(k + 1)] == "Test Listener:in") row = k;
    ASSERT_GE(row, 0);
    next.take();
  }
  // Stalls the server for `ms`, and returns once our own client is no longer
  // in a cycle: clients that are not connected run side by side, so ours may
  // still be in the cycle the sleeper hangs in. Its next one waits for the
  // sleeper.
  void stall(int ms) {
    sleeper.sleepNextCycle(ms);
    ASSERT_TRUE(eventually([&] { return sleeper.asleep(); }));
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Runs the event loop, and nothing else, while the sleeper sleeps.
  void runWhileStalled() {
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!sleeper.asleep()) loop.quit();
    });
    watch.start(20);
    loop.exec();
  }

  ProgramFolder folder;
  DoruzEmulator emulator;
  DoruzEmulatorJackClient jackClient{emulator};
  JackSleeper sleeper;
  std::vector<std::string> told;
  std::vector<std::string> stopped;
};

// A knob dragged for two seconds, an edit every 20 ms, and a 10 ms timer that
// notes how late it comes, while the event loop runs.
class DraggedKnob {
 public:
  DraggedKnob(Nrpns& edits, std::function<void()> eachTick = {}) : eachTick_(std::move(eachTick)) {
    dragging_.start();
    knob_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&knob_, &QTimer::timeout, [this, &edits] {
      if (dragging_.elapsed() > 2000) return knob_.stop();
      const int n = static_cast<int>(edits.size());
      edits.push_back({100 + n % 300, n % 512});
      M::Send_NRPN(edits.back().first, edits.back().second);
    });
    knob_.start(20);
    sinceTick_.start();
    tick_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
      worstLateMs = std::max(worstLateMs, sinceTick_.restart() - 10);
      if (eachTick_) eachTick_();
    });
    tick_.start(10);
  }
  void stop() {
    knob_.stop();
    tick_.stop();
  }

  qint64 worstLateMs = 0;

 private:
  std::function<void()> eachTick_;
  QElapsedTimer dragging_;
  QElapsedTimer sinceTick_;
  QTimer knob_;
  QTimer tick_;
};

// While the server stalls, the window keeps working: the event loop serves a
// 10 ms timer as it does while the server runs, knob edits queue, and the
// stall is told once, between 2 and 3 s after output began to wait. Once the
// server runs again, every edit reaches the instrument, whole and in order.
TEST_F(JackStall, TheEventLoopNeverWaitsEditsQueueAndAllLeaveInOrderAfterwards) {
  // The same drag with the server running: how late the timer comes on this
  // machine now, busy or not.
  Nrpns edits;
  DraggedKnob usual(edits);
  QEventLoop twoSeconds;
  QTimer::singleShot(2100, &twoSeconds, &QEventLoop::quit);
  twoSeconds.exec();
  usual.stop();
  ASSERT_TRUE(eventually([&] { return emulator.nrpns().size() == 1 + edits.size(); }));
  const size_t editsBefore = edits.size();

  ASSERT_NO_FATAL_FAILURE(stall(20000));
  QElapsedTimer sinceStall;
  sinceStall.start();
  qint64 toldAtMs = -1;
  size_t arrivedDuringStall = 0;
  DraggedKnob stalled(edits, [&] {
    if (toldAtMs < 0 && !told.empty()) toldAtMs = sinceStall.elapsed();
    if (sleeper.asleep()) arrivedDuringStall = emulator.nrpns().size();
  });
  runWhileStalled();
  stalled.stop();
  const qint64 stallMs = sinceStall.elapsed();

  ASSERT_TRUE(eventually([&] { return emulator.nrpns().size() >= 1 + edits.size(); }))
      << emulator.nrpns().size() - 1 << " of " << edits.size() << " edits arrived";
  Nrpns expected{{1, 1}};
  expected.insert(expected.end(), edits.begin(), edits.end());
  EXPECT_EQ(emulator.nrpns(), expected);
  EXPECT_EQ(arrivedDuringStall, 1 + editsBefore);
  EXPECT_GE(edits.size() - editsBefore, 50u);
  // An event loop that waited on the stalled server would be late by
  // seconds; a busy machine makes the timer late with or without a stall.
  EXPECT_LE(stalled.worstLateMs, usual.worstLateMs + 1000) << "the event loop waited";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], JackBackend::ServerStalled);
  EXPECT_EQ(stopped, std::vector<std::string>{JackBackend::ServerStalled});
  // Two seconds without a cycle while output waits, looked at every 250 ms
  // by a timer as late as the one above.
  EXPECT_GE(toldAtMs, JackBackend::StallMs);
  EXPECT_LE(toldAtMs, 3000 + stalled.worstLateMs);
  EXPECT_EQ(M::outputTrouble(), "") << "the trouble ends when the cycles come back";
  std::printf("stall %lld ms: the 10 ms timer at most %lld ms late (%lld ms without the stall); told after %lld ms; "
              "%zu edits queued, all arrived\n",
              static_cast<long long>(stallMs), static_cast<long long>(stalled.worstLateMs),
              static_cast<long long>(usual.worstLateMs), static_cast<long long>(toldAtMs), edits.size() - editsBefore);
}

// Output that a closed port could not deliver, because the server stalled,
// never reaches the device chosen next: it is dropped and said once.
TEST_F(JackStall, WhatAClosedOutputCouldNotDeliverIsDroppedAndNeverReachesTheNextDevice) {
  JackListener next;
  int nextRow = -1;
  ASSERT_NO_FATAL_FAILURE(startNextDevice(next, nextRow));

  ASSERT_NO_FATAL_FAILURE(stall(6000));
  for (int n = 0; n < 5; ++n) M::Send_NRPN(200 + n, n);
  QElapsedTimer choosing;
  choosing.start();
  M::MIDI_OUT_NUMBER = nextRow;
  ASSERT_TRUE(MidiPorts::activate(MidiRole::Out, M::MIDI_OUT_NUMBER, M::MIDI_OUT_STRING));
  const qint64 choosingMs = choosing.elapsed();
  runWhileStalled();

  M::Send_NRPN(300, 3);
  std::vector<std::vector<uint8_t>> heard;
  ASSERT_TRUE(eventually([&] {
    for (JackListener::Heard& h : next.take()) heard.push_back(std::move(h.bytes));
    return heard.size() >= 4;
  }));
  QCoreApplication::processEvents();
  const std::vector<std::vector<uint8_t>> onlyTheNew = {{0xB0, 99, 2}, {0xB0, 98, 44}, {0xB0, 6, 0}, {0xB0, 38, 3}};
  EXPECT_EQ(heard, onlyTheNew);
  EXPECT_EQ(emulator.nrpns(), (Nrpns{{1, 1}})) << "the old device is no longer ours either";
  EXPECT_LT(choosingMs, 1000) << "choosing a device waited for the stalled server";
  const auto dropped = std::count_if(told.begin(), told.end(), [](const std::string& t) {
    return t.find("20 MIDI messages had not yet gone out to \"Doruz Emulator In:MIDI In\"") != std::string::npos;
  });
  EXPECT_EQ(dropped, 1) << ::testing::PrintToString(told);
}

// A dump the port still holds when another output is chosen (here while the
// server stands still for a moment, shorter than a stall that is told) goes
// to neither device, and the one waiting for it hears that it did not go
// out; a message sent after the change reaches the new device.
TEST_F(JackStall, ADumpHeldWhenTheOutputChangesReachesNeitherDeviceAndIsToldAsNotSent) {
  JackListener next;
  int nextRow = -1;
  ASSERT_NO_FATAL_FAILURE(startNextDevice(next, nextRow));
  const size_t sysexBefore = emulator.receivedSysex().size();

  ASSERT_NO_FATAL_FAILURE(stall(1000));
  OutputQueue& queue = M::outputQueue();
  std::vector<uint8_t> dump(300, 0x11);
  dump.front() = 0xF0;
  dump.back() = 0xF7;
  M::Send_sysex(true, dump);
  int reports = 0;
  std::optional<bool> wentOut;
  queue.whenSent(queue.queuedCount(), [&](bool sent) {
    ++reports;
    wentOut = sent;
  });
  ASSERT_TRUE(eventually([&] { return M::backend()->waiting(MidiRole::Out) == 1; }, 500))
      << "the port does not hold the dump";
  M::MIDI_OUT_NUMBER = nextRow;
  ASSERT_TRUE(MidiPorts::activate(MidiRole::Out, M::MIDI_OUT_NUMBER, M::MIDI_OUT_STRING));
  runWhileStalled();
  ASSERT_TRUE(eventually([&] { return wentOut.has_value(); })) << "nobody heard what became of the dump";
  EXPECT_FALSE(*wentOut) << "a dump that reached no device was told as sent";

  M::Send_CC(true, 0x90, 60, 1);
  std::vector<std::vector<uint8_t>> heard;
  ASSERT_TRUE(eventually([&] {
    for (JackListener::Heard& h : next.take()) heard.push_back(std::move(h.bytes));
    return !heard.empty();
  }));
  QCoreApplication::processEvents();
  EXPECT_EQ(heard, (std::vector<std::vector<uint8_t>>{{0x90, 60, 1}})) << "the new device got the dump";
  EXPECT_EQ(emulator.receivedSysex().size(), sysexBefore) << "the device chosen before got the dump";
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(stopped.empty()) << "the server stood still for less than a stall that is told";
  const auto dropped = std::count_if(told.begin(), told.end(), [](const std::string& t) {
    return t.find("1 MIDI message had not yet gone out") != std::string::npos;
  });
  EXPECT_EQ(dropped, 1) << ::testing::PrintToString(told);
}

// During a stall a long knob drag queues more than the port's own queue
// holds: the rest waits in the output queue, and each cycle that makes room
// wakes it. With nothing else sent and no input, every edit arrives after
// the stall, in order.
TEST_F(JackStall, MoreThanThePortHoldsQueuedDuringAStallAllArrivesAfterIt) {
  ASSERT_NO_FATAL_FAILURE(stall(3000));
  Nrpns edits;
  for (int n = 0; n < 4000; ++n) {
    edits.push_back({100 + n % 300, n % 512});
    M::Send_NRPN(edits.back().first, edits.back().second);
  }
  EXPECT_GT(M::outputQueue().pending(), 0u) << "the port's queue never filled";
  runWhileStalled();
  ASSERT_TRUE(eventually([&] { return emulator.nrpns().size() >= 1 + edits.size(); }))
      << emulator.nrpns().size() - 1 << " of " << edits.size() << " edits arrived";
  Nrpns expected{{1, 1}};
  expected.insert(expected.end(), edits.begin(), edits.end());
  EXPECT_EQ(emulator.nrpns(), expected);
  EXPECT_TRUE(M::outputQueue().idle());
}

}  // namespace

