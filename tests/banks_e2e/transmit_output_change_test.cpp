/*
 * Checks, against the emulated instrument on the test's own JACK server, that choosing another
 * MIDI output during a bank C transmit drops the dump still held in the port. A second listener
 * joins under the emulator's source name, and its row is found among the listed outputs. The
 * transmit starts, and the sleeper holds the next cycle for a second so that a dump waits in the
 * port. The test switches the output to that row and waits for the transmit to stop and the server
 * to run again. It then compares the status count with the dumps the instrument, the program's
 * listener and the new device each heard, and with the single problem report.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "banks/bank_transfers.h"
#include "banks/m_trn.h"
#include "midi/midi_backend.h"
#include "midi/midi_module.h"
#include "midi/midi_ports.h"
#include "program_on_its_server.h"
#include "support/jack_listener.h"
#include "support/jack_sleeper.h"
#include "support/jack_test_support.h"

namespace {

namespace M = MIDI_Module;

// A dump is a 300-byte message opening with 0xF0, the system-exclusive start byte, so shorter
// messages on the same port are not counted.
bool isDump(const std::vector<uint8_t>& message) { return message.size() == 300 && message.front() == 0xF0; }

size_t dumpsIn(const std::vector<JackListener::Heard>& heard) {
  return static_cast<size_t>(
      std::count_if(heard.begin(), heard.end(), [](const JackListener::Heard& h) { return isDump(h.bytes); }));
}

// Another output chosen in the middle of a bank transmit, while the port
// still holds a dump (the server stands still for a moment, shorter than a
// stall that is told): that dump reaches neither device, the transmit stops
// there with its message for a dump that did not reach the instrument, and
// the count it says is the count the instrument got.
TEST(TransmitToAChangedOutput, TheDumpHeldForTheDeviceBeforeReachesNeitherAndTheTransmitStopsThere) {
  ProgramOnItsServer program(256);
  ASSERT_EQ(program.failure, "") << "the program did not start on JACK";
  JackSleeper sleeper;
  JackListener next;
  std::string error;
  ASSERT_TRUE(sleeper.start(&error)) << error;
  ASSERT_TRUE(next.start(DoruzEmulatorJackClient::SourceName, &error)) << error;
  MidiPorts::listDestinations();
  int nextRow = -1;
  for (int k = 0; k < M::MIDIPORT_OUT_COUNT; ++k)
    if (M::MIDIPORT_OUT_NAME[static_cast<size_t>(k + 1)] == next.portName()) nextRow = k;
  ASSERT_GE(nextRow, 0) << next.portName() << " is not among the outputs";

  BankTransfers::transmitBanks(BankTransferKind::BankC);
  QPointer<M_TRN> w(M_TRN::current());
  ASSERT_TRUE(w);
  const auto instrumentDumps = [&] {
    const auto sysex = program.emulator.receivedSysex();
    return static_cast<size_t>(std::count_if(sysex.begin(), sysex.end(), isDump));
  };
  w->StartCom->click();
  ASSERT_TRUE(eventually([&] { return instrumentDumps() >= 5; }));
  // One second is shorter than the stall that ends a transfer, so only the output change can stop
  // this transmit.
  sleeper.sleepNextCycle(1000);
  ASSERT_TRUE(eventually([&] { return sleeper.asleep(); }));
  // A dump must be waiting in the port before the switch, or nothing held would be there to drop.
  ASSERT_TRUE(eventually([&] { return M::backend()->waiting(MidiRole::Out) > 0; }, 500))
      << "the port never held a dump";
  M::MIDI_OUT_NUMBER = nextRow;
  ASSERT_TRUE(MidiPorts::activate(MidiRole::Out, M::MIDI_OUT_NUMBER, M::MIDI_OUT_STRING));
  ASSERT_TRUE(eventually([&] { return w->transmit().state() == BankTransmit::State::Stopped; }, 10000))
      << w->Stat->text().toStdString();
  ASSERT_TRUE(eventually([&] { return !sleeper.asleep(); }));
  // Half a second of events after the server wakes lets any dump still queued reach a device
  // before anything is counted.
  const QDeadlineTimer after(500);
  while (!after.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  const size_t went = w->transmit().sent();
  EXPECT_EQ(w->Stat->text().toStdString(), "Transmit stopped after " + std::to_string(went) + " of 128 programs");
  EXPECT_EQ(instrumentDumps(), went) << "the instrument got what the status says, no more";
  EXPECT_EQ(dumpsIn(next.take()), 0u) << "a dump of the transmit reached the device chosen in its middle";
  // The program's own listener stays on the program's output, so it must hear exactly the counted
  // dumps, never the one that was held.
  EXPECT_EQ(dumpsIn(program.listener.take()), went) << "the port put out another dump than those counted";
  const auto stoppedThere = std::count(
      program.problems.begin(), program.problems.end(),
      std::string("A program dump did not reach the instrument (the MIDI output changed before it left), so the "
                  "transmit stopped there. Check the connection to the instrument, then press Start to send again."));
  EXPECT_EQ(stoppedThere, 1) << ::testing::PrintToString(program.problems);
  std::printf("stopped after %zu dumps; told: %s\n", went, ::testing::PrintToString(program.problems).c_str());
}

}  // namespace
