#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <fstream>

#include "startup_fixture.h"

using namespace startup_test;

namespace {

QString programPath() { return QCoreApplication::applicationDirPath() + "/../../src/corvanta"; }

// Whether the process has its own handler for the signal yet (Linux only).
bool catches(qint64 pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

// Starts the real program offscreen on the data folder and waits until it has
// its own handler for the signal, so the signal reaches that handler.
void startUntilItCatches(QProcess& program, const QTemporaryDir& dir, int signal) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.start(programPath(), {"--data-dir", dir.path()});
  ASSERT_TRUE(program.waitForStarted(10000));
  for (int i = 0; i < 1000 && !catches(program.processId(), signal); ++i) QThread::msleep(10);
  ASSERT_TRUE(catches(program.processId(), signal));
}

// The real program, told to stop by a signal, closes the documented way:
// banks and settings are on disk, and no question holds it up.
TEST(QuitSignal, TermAndIntSaveBanksAndSettings) {
  if (!QFileInfo::exists(programPath())) GTEST_SKIP() << "build the corvanta target first";
  for (const int signal : {SIGTERM, SIGINT}) {
    QTemporaryDir dir;
    storeModel(dir, 39);  // a stored model: the model question does not come up

    QProcess program;
    ASSERT_NO_FATAL_FAILURE(startUntilItCatches(program, dir, signal));

    ::kill(static_cast<pid_t>(program.processId()), signal);
    ASSERT_TRUE(program.waitForFinished(30000)) << "signal " << signal;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_EQ(std::filesystem::file_size(fileIn(dir, "doruz4.dat")), 98330u) << "signal " << signal;
    const auto settings = lines(fileIn(dir, "corvanta.ini"));
    ASSERT_EQ(settings.size(), 50u);
    EXPECT_EQ(settings[49], "39");
    EXPECT_EQ(settings[5], "- Not Assigned -");
  }
}

// On a first start the model question would wait for a musician who is not
// there: a signal ends the program all the same, and nothing is saved as banks.
TEST(QuitSignal, TermOnAFirstStartEndsTheProgramWithoutAModel) {
  if (!QFileInfo::exists(programPath())) GTEST_SKIP() << "build the corvanta target first";
  QTemporaryDir dir;
  QProcess program;
  ASSERT_NO_FATAL_FAILURE(startUntilItCatches(program, dir, SIGTERM));

  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  const bool ended = program.waitForFinished(30000);
  if (!ended) program.kill();
  ASSERT_TRUE(ended) << "the program waited for a model";
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(fileIn(dir, "doruz4.dat")));
}

}  // namespace

