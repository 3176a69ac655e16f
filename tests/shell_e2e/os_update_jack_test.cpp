#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "base/problem_report.h"
#include "core/state/module_new.h"
#include "editor/editor_actions.h"
#include "files/file_dialogs.h"
#include "midi/jack_backend.h"
#include "midi/midi_backend.h"
#include "midi/midi_module.h"
#include "shell/adosup.h"
#include "shell/m_up.h"
#include "support/doruz_emulator.h"
#include "support/doruz_emulator_jack.h"
#include "support/jack_sleeper.h"
#include "support/jack_test_support.h"
#include "support/program_on_jack.h"

namespace {

using Bytes = std::vector<uint8_t>;

[[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new SharedJackServer);

const Bytes IdentityRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

// A system-exclusive message of n bytes in all, its data bytes telling it
// from the others.
Bytes message(size_t n, uint8_t fill) {
  Bytes m(n, fill);
  m.front() = 0xF0;
  m.back() = 0xF7;
  return m;
}

// The whole program against the emulated instrument over real JACK MIDI: an
// operating-system update chosen in the chooser the Help menu opens and sent
// with "Start".
class OsUpdateOverJack : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(SharedJackServer::server(&error)) << "JACK could not be started: " << error;
    ASSERT_TRUE(jackClient.start(&error)) << "the emulated instrument could not join JACK: " << error;
    ProblemReport::handler() = [this](const std::string& m) { problems.push_back(m); };
    ASSERT_TRUE(ProgramOnJack::start(dataDir.path(), ModuleNew::DesktopModel, &error)) << error;
    Files_Module::dialogs().choose = [this](int, const std::string&, const std::string&, const std::string&) {
      return std::optional<std::string>(chosen);
    };
    // Whatever start-up sent has arrived once the identity request that follows it has.
    ASSERT_TRUE(afterAllSent().size() >= 1);
    emulator.clearReceived();
  }
  void TearDown() override {
    for (QWidget* w : {static_cast<QWidget*>(M_UP::existing()), static_cast<QWidget*>(ADOSUP::existing())})
      delete w;
    ProgramOnJack::stop();
    ProblemReport::handler() = nullptr;
  }

  // The update file chosen in the open dialog, as the Help menu's command reaches it.
  void choose(const std::vector<Bytes>& messages) {
    chosen = dataDir.filePath("update.syx").toStdString();
    std::ofstream file(chosen, std::ios::binary);
    for (const Bytes& m : messages)
      file.write(reinterpret_cast<const char*>(m.data()), static_cast<std::streamsize>(m.size()));
    file.close();
    ASSERT_TRUE(EditorActions::run(EditorActions::Action::OsUpdate));
    ASSERT_TRUE(ADOSUP::existing());
    ADOSUP::existing()->PushBut[2]->click();
  }

  // What the instrument has received up to an identity request sent now:
  // the output keeps its order, so everything sent before is in.
  std::vector<Bytes> afterAllSent() {
    MIDI_Module::Poll();
    eventually([&] {
      const auto sysex = emulator.receivedSysex();
      return !sysex.empty() && sysex.back() == IdentityRequest;
    });
    return emulator.receivedSysex();
  }

  QTemporaryDir dataDir;
  DoruzEmulator emulator{ModuleNew::DesktopModel};
  DoruzEmulatorJackClient jackClient{emulator};
  std::string chosen;
  std::vector<std::string> problems;
};

// A JACK port carries no message longer than its MIDI buffer holds (32,720
// bytes); an update missing one would be reported as sent whole.
TEST_F(OsUpdateOverJack, AFileWithAMessageTooLongForJackIsRefusedBeforeAnythingIsSent) {
  choose({message(32000, 0x01), message(32720, 0x02), message(32721, 0x03), message(40000, 0x04), message(50, 0x05)});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("\"update.syx\" cannot be sent"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("message 3 of 5, from byte 64721, is 32721 bytes long"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("at most 32720 bytes"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("Nothing was sent."), std::string::npos) << problems[0];
  EXPECT_FALSE(M_UP::existing()) << "no transmission window for a file that cannot go";
  EXPECT_TRUE(ADOSUP::existing() && ADOSUP::existing()->isVisible()) << "the chooser stays for another file";
  EXPECT_TRUE(MIDI_Module::SYSEXSTR.empty());
  EXPECT_EQ(afterAllSent(), std::vector<Bytes>{IdentityRequest}) << "nothing of the update on the wire";
}

TEST_F(OsUpdateOverJack, MessagesUpToTheLimitArriveWholeAndInOrder) {
  const std::vector<Bytes> messages = {message(32720, 0x01), message(50, 0x02), message(32000, 0x03),
                                       message(32720, 0x04)};
  choose(messages);
  ASSERT_TRUE(problems.empty()) << problems[0];
  QPointer<M_UP> w = M_UP::existing();
  ASSERT_TRUE(w);
  w->StartCom->click();
  ASSERT_TRUE(eventually([&] { return w->state() == M_UP::State::Waiting; })) << "the send did not finish";
  EXPECT_EQ(w->bytesSent(), w->bytesTotal());
  ASSERT_TRUE(eventually([&] { return emulator.receivedSysex().size() >= messages.size(); }));

  // The wait for the instrument (many seconds for these bytes) cut short.
  w->TimerW.stop();
  w->TimerW_Action();
  w->TimerE.stop();
  w->TimerE_Action();
  std::vector<Bytes> expected = messages;
  expected.push_back(IdentityRequest);
  ASSERT_TRUE(eventually([&] { return emulator.receivedSysex().size() >= expected.size(); }));
  EXPECT_EQ(emulator.receivedSysex(), expected);
  EXPECT_TRUE(problems.empty()) << problems[0];
  EXPECT_EQ(MIDI_Module::backend()->sendFailures(MidiRole::Out), 0u);
}

// A stall of the server ends the update: what it had handed over and had
// not gone out is withdrawn, so the instrument gets no more of it once the
// server runs again; the box says how far it got, counting what the
// instrument got, and it is the one box for the stall.
TEST_F(OsUpdateOverJack, AStallEndsTheUpdateWithOneBoxAndNothingMoreReachesTheInstrument) {
  JackSleeper sleeper;
  std::string error;
  ASSERT_TRUE(sleeper.start(&error)) << error;
  std::vector<Bytes> messages;
  for (uint8_t n = 1; n <= 8; ++n) messages.push_back(message(2000, n));
  choose(messages);
  ASSERT_TRUE(problems.empty()) << problems[0];
  QPointer<M_UP> w = M_UP::existing();
  ASSERT_TRUE(w);
  w->StartCom->click();
  // Two messages out, the third waiting for the rest after the second.
  ASSERT_TRUE(eventually([&] { return w->bytesSent() >= 4000; }));
  sleeper.sleepNextCycle(3500);
  ASSERT_TRUE(eventually([&] { return sleeper.asleep(); }));
  ASSERT_TRUE(eventually([&] { return !w || w->state() == M_UP::State::Closed; }, 10000));
  ASSERT_TRUE(eventually([&] { return !sleeper.asleep(); }, 10000));
  const QDeadlineTimer after(1500);
  while (!after.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  const size_t got = emulator.receivedSysex().size();
  EXPECT_GE(got, 2u);
  EXPECT_LT(got, messages.size());
  ASSERT_EQ(problems.size(), 1u) << "one box for the stall";
  const std::string said = "The operating-system update stopped after " + std::to_string(2000 * got) + " bytes of " +
                           "16000 bytes: " + JackBackend::ServerStalled;
  EXPECT_EQ(problems[0].rfind(said, 0), 0u) << problems[0];
  EXPECT_EQ(emulator.receivedSysex(), std::vector<Bytes>(messages.begin(), messages.begin() + static_cast<long>(got)));
}

}  // namespace

