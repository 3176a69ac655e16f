#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "midi/jack_midi_client.h"
#include "real_program.h"
#include "startup_fixture.h"
#include "support/jack_sender.h"
#include "support/jack_test_support.h"

using namespace startup_test;

namespace {

[[maybe_unused]] auto* const jackEnvironment = ::testing::AddGlobalTestEnvironment(new SharedJackServer);

bool waitFor(const std::function<bool()>& condition, int ms) {
  const QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
  return true;
}

// An X display of the test's own, so that message boxes really open (they
// do not offscreen) and their event loops really run.
class XDisplay {
 public:
  bool start(std::string* error) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
      *error = "Xvfb is not installed (Debian package xvfb)";
      return false;
    }
    // Xvfb writes the number of the display it found free to fd 3.
    numberFile_ = dir_.path() + "/display";
    process_.start("/bin/sh", {"-c", "exec \"$0\" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>\"$1\"",
                               xvfb, numberFile_});
    if (!waitFor([&] { return readNumber(); }, 15000)) {
      *error = "Xvfb did not start";
      return false;
    }
    return true;
  }
  ~XDisplay() {
    process_.terminate();
    process_.waitForFinished(5000);
  }
  QString name() const { return ":" + number_; }
  // How many windows of the program are on the screen.
  int programWindows() const { return static_cast<int>(tree().count(ProgramClass)); }
  // Whether the editor is on the screen and the start window gone.
  bool editorAlone() const {
    const QString windows = tree();
    return windows.count(ProgramClass) == 1 && windows.contains("\"Corvanta\": " + ProgramClass);
  }

 private:
  static inline const QString ProgramClass = "(\"corvanta\" \"Corvanta\")";
  QString tree() const {
    QProcess info;
    info.start("xwininfo", {"-root", "-tree", "-display", name()});
    if (!info.waitForFinished(10000)) return {};
    return QString::fromLocal8Bit(info.readAllStandardOutput());
  }
  bool readNumber() {
    QFile file(numberFile_);
    if (!file.open(QIODevice::ReadOnly)) return false;
    number_ = QString::fromLatin1(file.readAll()).trimmed();
    return !number_.isEmpty();
  }

  QTemporaryDir dir_;
  QString numberFile_;
  QString number_;
  QProcess process_;
};

// The real program on a display, over JACK, with a stored model.
class ProgramOnDisplay {
 public:
  ProgramOnDisplay(const QString& display, const QTemporaryDir& dir, const QProcessEnvironment& extra) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    env.insert(extra);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(real_program::path(), {"--data-dir", dir.path(), "--midi-api", "jack"});
  }
  ~ProgramOnDisplay() {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }
  // Everything the program wrote to standard error so far.
  const std::string& errors() {
    program.waitForReadyRead(50);
    errors_ += program.readAllStandardError().toStdString();
    return errors_;
  }
  bool said(const std::string& text) { return errors().find(text) != std::string::npos; }

  QProcess program;

 private:
  std::string errors_;
};

// Whether the program's client holds its ports on the JACK graph.
bool programOnGraph() {
  std::string error;
  auto probe = JackMidiClient::open("Graph Probe", {}, &error);
  if (!probe) return false;
  const auto ports = probe->graphPorts(false);
  return std::find(ports.begin(), ports.end(), "Corvanta:instrument in") != ports.end();
}

// A warning of the MIDI layer is open on the screen when a signal ends the
// program: the quit runs inside the message box's own event loop and ends
// the MIDI system there, and the box returns into code that must not need
// it any more. The program ends cleanly, with its three files written, and
// (in the sanitizer build) nothing reported.
class QuitDuringAWarning : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFileInfo::exists(real_program::path())) GTEST_SKIP() << "build the corvanta target first";
    std::string error;
    ASSERT_TRUE(SharedJackServer::server(&error)) << "JACK could not be started: " << error;
    ASSERT_TRUE(display.start(&error)) << error;
    storeModel(dir, 37);
  }

  // Waits until the program is up, makes `warn` happen, waits for the
  // warning's box, ends the program with SIGTERM and checks how it ended.
  void quitWhileWarned(ProgramOnDisplay& p, const std::function<void()>& warn, const std::string& warning) {
    ASSERT_TRUE(p.program.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return programOnGraph(); }, 30000)) << p.errors();
    // The start window hands over to the editor after 2.4 s.
    ASSERT_TRUE(waitFor([&] { return display.editorAlone(); }, 30000)) << "the editor never showed alone";
    warn();
    ASSERT_TRUE(waitFor([&] { return p.said("Corvanta: " + warning); }, 30000)) << p.errors();
    ASSERT_TRUE(waitFor([&] { return display.programWindows() == 2; }, 10000)) << "the warning's box never opened";
    ::kill(static_cast<pid_t>(p.program.processId()), SIGTERM);
    ASSERT_TRUE(p.program.waitForFinished(30000)) << "the program did not end";
    const std::string errors = p.errors();
    EXPECT_EQ(p.program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(p.program.exitCode(), 0) << errors;
    for (const char* report : {"AddressSanitizer", "runtime error", "LeakSanitizer"})
      EXPECT_EQ(errors.find(report), std::string::npos) << errors;
    EXPECT_EQ(std::filesystem::file_size(fileIn(dir, "doruz4.dat")), 98330u);
    EXPECT_EQ(lines(fileIn(dir, "corvanta.ini")).size(), 50u);
    EXPECT_TRUE(std::filesystem::exists(fileIn(dir, "qeldsimph.ini")));
  }

  XDisplay display;
  QTemporaryDir dir;
};

TEST_F(QuitDuringAWarning, TheServerHasStopped) {
  ProgramOnDisplay p(display.name(), dir, {});
  quitWhileWarned(p, [] { SharedJackServer::stop(); }, "The JACK server has stopped");
}

TEST_F(QuitDuringAWarning, SomeInputWasLost) {
  // A queue for received MIDI far smaller than a flood another program sends
  // to the program's instrument input in one cycle.
  QProcessEnvironment small;
  small.insert("CORVANTA_JACK_INPUT_QUEUE_BYTES", "4096");
  ProgramOnDisplay p(display.name(), dir, small);
  std::string error;
  std::unique_ptr<JackMidiClient> flood;
  std::unique_ptr<JackSender> sender;
  quitWhileWarned(
      p,
      [&] {
        flood = JackMidiClient::open("Flood", {{"out", false}}, &error);
        ASSERT_TRUE(flood) << error;
        ASSERT_TRUE(flood->connect(flood->portName(0), "Corvanta:instrument in"));
        ASSERT_TRUE(waitForCycles(*flood, 3));
        sender = std::make_unique<JackSender>(*flood, 0);
        for (int n = 0; n < 16; ++n) {
          std::vector<uint8_t> sysex(1000, static_cast<uint8_t>(n));
          sysex.front() = 0xF0;
          sysex.back() = 0xF7;
          sender->send(std::move(sysex));
        }
      },
      "Some MIDI input was lost");
}

}  // namespace
