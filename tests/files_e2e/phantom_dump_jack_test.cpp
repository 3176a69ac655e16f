/*
 * Runs the program and an emulated instrument as JACK clients, fills three phantom slots, dumps
 * the phantom bank to bank B from the Transmit window, then checks the instrument's bank and the
 * program's bank table. SetUp starts the shared server, the emulator's client, the problem handler
 * and the program, in that order. TearDown closes the transmit window, stops the program and drops
 * the handler. Every problem reported during the test lands in a list that must stay empty.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <string>
#include <vector>

#include "banks/m_trn.h"
#include "base/problem_report.h"
#include "core/files/phantom_module.h"
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "editor/editor_actions.h"
#include "files/phan_snd.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_test_support.h"
#include "support/program_on_jack.h"

namespace {

namespace D = Declaration_Module;
namespace P = Phantom_Module;
using Bytes = std::vector<uint8_t>;

// Registering at static init time gives every test in the program one JACK server, started before
// the first SetUp asks for it.
[[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new SharedJackServer);

// The whole program against the emulated instrument over real JACK MIDI: a
// phantom bank with programs in a few filled dumped to the instrument's bank
// B through the "Transmit" window, as the user starts it there.
class PhantomDumpOverJack : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(SharedJackServer::server(&error)) << "JACK could not be started: " << error;
    ASSERT_TRUE(jackClient.start(&error)) << "the emulated instrument could not join JACK: " << error;
    // The handler captures this, so TearDown must clear it before the fixture is gone.
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    ASSERT_TRUE(ProgramOnJack::start(dataDir.path(), ModuleNew::DesktopModel, &error)) << error;
  }
  void TearDown() override {
    if (M_TRN* w = M_TRN::current()) w->close();
    // Deletes objects queued with deleteLater by the close, before the program they belong to
    // stops.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProgramOnJack::stop();
    ProblemReport::handler() = nullptr;
  }

  QTemporaryDir dataDir;
  DoruzEmulator emulator{ModuleNew::DesktopModel};
  DoruzEmulatorJackClient jackClient{emulator};
  std::vector<std::string> problems;
};

TEST_F(PhantomDumpOverJack, OnlyFilledSlotsGoOutAndTheBankTableKeepsWhatWasSent) {
  ASSERT_TRUE(EditorActions::run(EditorActions::Action::PhantomBanks));
  PhanSnd* w = PhanSnd::existing();
  ASSERT_TRUE(w);
  // The first slot, a middle one and the last one (127); all other phantom slots stay empty.
  const std::vector<int> filled{0, 5, 127};
  for (int s : filled) {
    Doruz_program p;
    p.SetData(DoruzEmulator::patternProgram(3, s));
    P::putCopy(P::PhantomBank, s, p);
  }
  // Slot 6 sits next to filled slot 5 and stays empty, so it shows whether an empty slot
  // overwrites the instrument.
  const Bytes untouched = emulator.banks[1][6];
  ASSERT_TRUE(w->runMenuItem("MIDIDumpBanktoBankB"));
  QPointer<M_TRN> transmit(M_TRN::current());
  ASSERT_TRUE(transmit);
  transmit->StartCom->click();
  // StartCom being enabled again is taken as the end of the transmit.
  ASSERT_TRUE(eventually([&] { return transmit->StartCom->isEnabled(); })) << "the transmit did not finish";
  EXPECT_EQ(transmit->Stat->text(), "Program Bank B Sent!");
  // Slot 127 is the last filled slot, so waiting for it lets the earlier slots be checked without
  // further waits.
  ASSERT_TRUE(eventually([&] { return emulator.banks[1][127] == DoruzEmulator::patternProgram(3, 127); }));
  for (int s : filled) {
    EXPECT_EQ(emulator.banks[1][static_cast<size_t>(s)], DoruzEmulator::patternProgram(3, s)) << "slot " << s;
    EXPECT_EQ(*D::EVL_PROG[1][static_cast<size_t>(s)]->Data(), DoruzEmulator::patternProgram(3, s))
        << "the bank table holds what the instrument was sent, slot " << s;
  }
  EXPECT_EQ(emulator.banks[1][6], untouched) << "an empty phantom slot leaves the instrument's program";
  // One sysex message per filled slot, 3 here, and none for the 125 empty ones.
  EXPECT_EQ(emulator.receivedSysex().size(), filled.size());
  EXPECT_TRUE(problems.empty());
}

}  // namespace
