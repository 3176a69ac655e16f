#include <QFileInfo>
#include <csignal>

#include "real_program.h"
#include "startup_fixture.h"

using namespace startup_test;
using real_program::startUntilItCatches;

namespace {

// The real program, told to stop by a signal, closes the documented way:
// banks and settings are on disk, and no question holds it up.
TEST(QuitSignal, TermAndIntSaveBanksAndSettings) {
  if (!QFileInfo::exists(real_program::path())) GTEST_SKIP() << "build the corvanta target first";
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
  if (!QFileInfo::exists(real_program::path())) GTEST_SKIP() << "build the corvanta target first";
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

