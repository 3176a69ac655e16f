#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "base/problem_report.h"
#include "core/files/whole_file.h"
#include "core/update/os_update.h"
#include "files/file_dialogs.h"
#include "midi/midi_fixture.h"
#include "shell/adosup.h"
#include "shell/m_up.h"

namespace {

const ByteList IdentityRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

// A system-exclusive message of n bytes in all.
ByteList message(size_t n, uint8_t fill) {
  ByteList m(n, fill);
  m.front() = 0xF0;
  m.back() = 0xF7;
  return m;
}

ByteList joined(const MessageList& messages) {
  ByteList all;
  for (const auto& m : messages) all.insert(all.end(), m.begin(), m.end());
  return all;
}

// A window deleted here may close another (the chooser follows the
// transmission window), whose deletion is posted in turn.
void deleteClosedWindows() {
  for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The two update windows over a loopback MIDI output with a clock the test
// moves; the open dialog answers with a file the test wrote.
class OsUpdate : public MidiFixture {
 protected:
  void SetUp() override {
    MidiFixture::SetUp();
    ProblemReport::handler() = [this](const std::string& m) { told.push_back(m); };
    Files_Module::dialogs().choose = [this](int, const std::string&, const std::string&, const std::string&) {
      return chosen.isEmpty() ? std::nullopt : std::optional<std::string>(chosen.toStdString());
    };
  }
  void TearDown() override {
    deleteClosedWindows();
    MidiFixture::TearDown();
  }

  QString fileWith(const ByteList& bytes, const char* name = "update.syx") {
    const QString path = dir.filePath(name);
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // The chooser with a file picked: the transmission window, ready.
  M_UP* loaded(const ByteList& bytes) {
    chosen = fileWith(bytes);
    chooser = ADOSUP::shared();
    chooser->PushBut_Action(2);
    return M_UP::existing();
  }
  // "Start" and the 500 ms that follow.
  void start(M_UP* w) {
    w->StartCom_Action();
    ASSERT_TRUE(w->Timer1.isActive());
    ASSERT_EQ(w->Timer1.interval(), 500);
    w->Timer1.stop();
    w->Timer1_Action();
  }
  // Lets the event loop and the output queue's clock run, 50 ms a step,
  // while the update is being sent.
  void runSend(M_UP* w) {
    for (int i = 0; i < 1000 && w->state() == M_UP::State::Sending; ++i) {
      QCoreApplication::processEvents();
      advance(50);
    }
  }

  QTemporaryDir dir;
  QString chosen;
  QPointer<ADOSUP> chooser;
  std::vector<std::string> told;
};

TEST_F(OsUpdate, AFileOfSysexMessagesOpensTheTransmissionWindowAndSendsNothingYet) {
  const ByteList file = joined({message(10, 0x11), message(5, 0x22)});
  QPointer<M_UP> w = loaded(file);
  ASSERT_TRUE(w);
  EXPECT_EQ(MIDI_Module::SYSEXSTR, std::string(file.begin(), file.end()));
  EXPECT_EQ(w->state(), M_UP::State::Ready);
  EXPECT_EQ(w->Stat->text(), "---");
  EXPECT_TRUE(w->StartCom->isEnabled());
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(chooser->isVisible()) << "the chooser waits beneath";
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(toInstrument().empty());

  // "Cancel" closes both windows; the update stays loaded.
  w->PushButton1->click();
  deleteClosedWindows();
  EXPECT_FALSE(w);
  EXPECT_FALSE(chooser);
  EXPECT_EQ(MIDI_Module::SYSEXSTR.size(), 15u);
  EXPECT_TRUE(toInstrument().empty());
}

// Each message leaves whole, the next only after the instrument's rest; the
// progress counts what left; then the wait for the instrument, 2 s, the
// device inquiry, and both windows close.
TEST_F(OsUpdate, PacedMessagesThenTheWaitThenTheIdentityRequest) {
  const MessageList messages = {message(1000, 0x01), message(1000, 0x02), message(1000, 0x03)};
  QPointer<M_UP> w = loaded(joined(messages));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Progress->maximum(), 3000);

  w->StartCom_Action();
  EXPECT_EQ(w->state(), M_UP::State::Armed);
  EXPECT_EQ(w->Stat->text(), "Transmitting OS... DO NOT TURN OFF POWER! ");
  EXPECT_FALSE(w->StartCom->isEnabled());
  EXPECT_TRUE(w->PushButton1->isHidden());
  EXPECT_TRUE(toInstrument().empty()) << "nothing before the 500 ms";
  w->PushButton1_Action();
  EXPECT_EQ(w->state(), M_UP::State::Armed) << "no cancel once started";

  const int64_t started = clock;
  w->Timer1.stop();
  w->Timer1_Action();
  EXPECT_EQ(w->state(), M_UP::State::Sending);
  EXPECT_EQ(toInstrument(), MessageList{messages[0]}) << "the first message at once";
  EXPECT_EQ(w->bytesSent(), 1000);
  EXPECT_EQ(w->Progress->value(), 1000);

  runSend(w);
  EXPECT_EQ(toInstrument(), messages);
  const auto& sent = backend.sent();
  std::vector<int64_t> outTimes;
  for (const auto& s : sent)
    if (s.role == MidiRole::Out) outTimes.push_back(s.timeMs);
  ASSERT_EQ(outTimes.size(), 3u);
  for (size_t i = 1; i < outTimes.size(); ++i) EXPECT_GE(outTimes[i] - outTimes[i - 1], 50) << i;
  EXPECT_EQ(w->bytesSent(), 3000);
  EXPECT_EQ(w->Progress->value(), 3000);

  // 3000 bytes need 1.056 s, 1 whole second; the send took 100 ms of it.
  ASSERT_EQ(w->state(), M_UP::State::Waiting);
  EXPECT_LT(clock - started, 1000);
  EXPECT_TRUE(w->TimerW.isActive());
  EXPECT_EQ(w->TimerW.interval(), 1000);
  w->TimerW.stop();
  w->TimerW_Action();
  ASSERT_EQ(w->state(), M_UP::State::Settling);
  EXPECT_TRUE(w->TimerE.isActive());
  EXPECT_EQ(w->TimerE.interval(), 2000);
  EXPECT_EQ(toInstrument().size(), 3u) << "no inquiry before the 2 s";

  w->TimerE.stop();
  w->TimerE_Action();
  advance(50);
  EXPECT_EQ(toInstrument().back(), IdentityRequest);
  EXPECT_EQ(toInstrument().size(), 4u);
  EXPECT_EQ(MIDI_Module::Stat(), "Not Connected") << "until the instrument answers";
  deleteClosedWindows();
  EXPECT_FALSE(w);
  EXPECT_FALSE(chooser);
  EXPECT_TRUE(told.empty());
}

TEST_F(OsUpdate, AShortUpdateGoesStraightToTheLastTwoSeconds) {
  QPointer<M_UP> w = loaded(message(300, 0x05));
  start(w);
  runSend(w);
  EXPECT_EQ(w->state(), M_UP::State::Settling) << "300 bytes need 0 whole seconds";
  EXPECT_FALSE(w->TimerW.isActive());
  EXPECT_TRUE(w->TimerE.isActive());
}

// A file that is not made of complete system-exclusive messages is refused
// before anything is loaded or sent; the chooser stays for another try.
TEST_F(OsUpdate, AnyOtherFileIsRefusedWithTheReason) {
  MIDI_Module::SYSEXSTR = "earlier";
  const std::pair<ByteList, const char*> files[] = {
      {{'h', 'e', 'l', 'l', 'o'}, "byte 1 (68) lies outside"},
      {{0xF0, 0x01, 0x02}, "has no end (F7)"},
      {{0xF0, 0x01, 0x90, 0xF7}, "holds the byte 90"},
      {{0xF0, 0x01, 0xF7, 0xF0, 0xF7}, "starts at byte 4 is empty (F0 F7 with nothing between)"},
      {{}, "the file is empty"},
  };
  for (const auto& [bytes, reason] : files) {
    told.clear();
    chosen = fileWith(bytes, "odd.syx");
    chooser = ADOSUP::shared();
    chooser->PushBut_Action(2);
    ASSERT_EQ(told.size(), 1u) << reason;
    EXPECT_NE(told[0].find("\"odd.syx\" is not an operating-system update"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(reason), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("Nothing was sent."), std::string::npos) << told[0];
    EXPECT_FALSE(M_UP::existing());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(MIDI_Module::SYSEXSTR, "earlier");
  }
  EXPECT_TRUE(toInstrument().empty());
}

// A file far larger than any update is refused by its size before it is
// read, whatever it holds; the chooser stays for another try.
TEST_F(OsUpdate, AFileFarLargerThanAnyUpdateIsRefusedUnread) {
  MIDI_Module::SYSEXSTR = "earlier";
  const std::uintmax_t sizes[] = {::OsUpdate::LargestFile + 1, WholeFile::MaxReadSize + 1};
  for (const auto size : sizes) {
    told.clear();
    chosen = fileWith(message(10, 0x01), "huge.syx");
    std::filesystem::resize_file(chosen.toStdString(), size);  // sparse: no real disk use
    chooser = ADOSUP::shared();
    chooser->PushBut_Action(2);
    ASSERT_EQ(told.size(), 1u) << size;
    EXPECT_EQ(told[0], "\"huge.syx\" is not an operating-system update that can be sent: it is " +
                           std::to_string(size) +
                           " bytes long, far more than any operating-system update (at most 4194304 bytes). Nothing "
                           "was sent.");
    EXPECT_FALSE(M_UP::existing());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(MIDI_Module::SYSEXSTR, "earlier");
  }
  EXPECT_TRUE(toInstrument().empty());
}

// The output in use may change between choosing the file and "Start": the
// messages are checked against it again before anything goes.
TEST_F(OsUpdate, AMessageLongerThanTheOutputCarriesIsRefusedAtStart) {
  QPointer<M_UP> w = loaded(joined({message(100, 0x01), message(101, 0x02), message(20, 0x03)}));
  ASSERT_TRUE(w);
  ASSERT_TRUE(told.empty());
  backend.setMaxMessageLength(100);
  w->StartCom->click();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("cannot be sent: message 2 of 3, from byte 101, is 101 bytes long"), std::string::npos)
      << told[0];
  EXPECT_NE(told[0].find("at most 100 bytes"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("Nothing was sent."), std::string::npos) << told[0];
  EXPECT_EQ(w->state(), M_UP::State::Closed);
  EXPECT_FALSE(w->Timer1.isActive());
  deleteClosedWindows();
  EXPECT_FALSE(w);
  EXPECT_FALSE(chooser);
  EXPECT_TRUE(backend.sent().empty());
}

// However the window is reached, it never starts on an update the output
// cannot carry whole.
TEST_F(OsUpdate, OpenedWithAMessageLongerThanTheOutputCarries) {
  backend.setMaxMessageLength(99);
  const ByteList update = message(100, 0x01);
  MIDI_Module::SYSEXSTR.assign(update.begin(), update.end());
  QPointer<M_UP> w = M_UP::shared();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("The loaded update cannot be sent: message 1 of 1"), std::string::npos) << told[0];
  EXPECT_EQ(w->state(), M_UP::State::Closed);
  deleteClosedWindows();
  EXPECT_FALSE(w);
  EXPECT_TRUE(backend.sent().empty());
}

TEST_F(OsUpdate, ACancelledDialogChangesNothingAndSaysNothing) {
  chosen.clear();
  chooser = ADOSUP::shared();
  chooser->PushBut_Action(2);
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(M_UP::existing());
  EXPECT_TRUE(chooser->isVisible());
  chooser->PushButton1_Action();
  deleteClosedWindows();
  EXPECT_FALSE(chooser);
}

TEST_F(OsUpdate, WithNoOutputOpenTheUserIsToldAndNothingIsSent) {
  QPointer<M_UP> w = loaded(message(20, 0x01));
  backend.close(MidiRole::Out);
  w->StartCom_Action();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("No MIDI output is open"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("Nothing was sent."), std::string::npos);
  EXPECT_EQ(w->state(), M_UP::State::Closed);
  deleteClosedWindows();
  EXPECT_FALSE(w);
  EXPECT_FALSE(chooser);
  EXPECT_TRUE(backend.sent().empty());
}

TEST_F(OsUpdate, ASendErrorStopsTheUpdateAndSaysHowFarItGot) {
  const MessageList messages = {message(100, 0x01), message(100, 0x02), message(100, 0x03)};
  QPointer<M_UP> w = loaded(joined(messages));
  start(w);
  ASSERT_EQ(toInstrument().size(), 1u);
  backend.setSendsFail(true);
  runSend(w);
  EXPECT_EQ(w->state(), M_UP::State::Closed);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("stopped after 100 bytes of 300 bytes"), std::string::npos) << told[0];
  backend.setSendsFail(false);
  for (int i = 0; i < 5; ++i) {
    advance(50);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(toInstrument(), MessageList{messages[0]}) << "nothing more, no inquiry";
  deleteClosedWindows();
  EXPECT_FALSE(w);
}

TEST_F(OsUpdate, AnOutputThatStopsTakingDataEndsTheUpdate) {
  QPointer<M_UP> w = loaded(joined({message(100, 0x01), message(100, 0x02)}));
  backend.setHolding(true);  // the output keeps the first message and never sends it
  start(w);
  QCoreApplication::processEvents();
  ASSERT_EQ(w->state(), M_UP::State::Sending);
  EXPECT_TRUE(w->Watchdog.isActive());
  EXPECT_EQ(w->Watchdog.interval(), M_UP::StallMs);
  w->Watchdog_Action();
  EXPECT_EQ(w->state(), M_UP::State::Closed);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("took no more data"), std::string::npos) << told[0];
}

// Escape is no way out of either window, nor the window system's close
// once the update runs.
TEST_F(OsUpdate, OnlyTheButtonsEndTheWindows) {
  QPointer<M_UP> w = loaded(message(4000, 0x01));
  for (QWidget* window : {static_cast<QWidget*>(chooser.data()), static_cast<QWidget*>(w.data())}) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &escape);
  }
  deleteClosedWindows();
  ASSERT_TRUE(w);
  ASSERT_TRUE(chooser);
  EXPECT_EQ(w->state(), M_UP::State::Ready);
  start(w);
  EXPECT_FALSE(w->close());
  EXPECT_EQ(w->state(), M_UP::State::Sending);
}

TEST_F(OsUpdate, OpenedWithNothingLoaded) {
  MIDI_Module::SYSEXSTR.clear();
  QPointer<M_UP> w = M_UP::shared();
  EXPECT_EQ(told, std::vector<std::string>{"Nothing loaded..."});
  EXPECT_EQ(w->state(), M_UP::State::Closed);
  deleteClosedWindows();
  EXPECT_FALSE(w);
  EXPECT_TRUE(backend.sent().empty());
}

}  // namespace
