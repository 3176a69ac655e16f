#include <QFileInfo>
#include <csignal>
#include <filesystem>
#include <map>

#include "app/data_folder_claim.h"
#include "real_program.h"
#include "startup_fixture.h"

using namespace startup_test;
namespace fs = std::filesystem;

namespace {

// Every file of the folder with its bytes and modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> filesIn(const QTemporaryDir& dir) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& entry : fs::directory_iterator(dir.path().toStdString())) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::string(std::istreambuf_iterator<char>(in), {}),
                                              entry.last_write_time()};
  }
  return files;
}

// A second program on a folder in use says so and ends before it writes a
// thing, and the first runs on; once the first is killed, its lock left
// behind does not keep the folder closed.
TEST(DataFolderClaim, ASecondStartOnAFolderInUseEndsAndAKilledFirstDoesNotKeepItClosed) {
  if (!QFileInfo::exists(real_program::path())) GTEST_SKIP() << "build the corvanta target first";
  QTemporaryDir dir;
  storeModel(dir, 37);
  // A save's leftover, which start-up removes: once it is gone, the first
  // program's start-up has done its writing.
  const std::string leftover = fileIn(dir, ".doruz4.dat.saving-Ab12Cd");
  std::ofstream(leftover) << "half";
  QProcess first;
  ASSERT_NO_FATAL_FAILURE(real_program::startUntilItCatches(first, dir, SIGTERM));
  for (int i = 0; i < 3000 && fs::exists(leftover); ++i) QThread::msleep(10);
  ASSERT_FALSE(fs::exists(leftover)) << "the first program's start-up never came";
  std::ofstream(leftover) << "half";  // for the second start-up to leave alone
  const auto before = filesIn(dir);
  ASSERT_TRUE(before.count(DataFolderClaim::FileName));

  QProcess second;
  real_program::start(second, dir);
  ASSERT_TRUE(second.waitForFinished(30000));
  const QString said = QString::fromLocal8Bit(second.readAllStandardError());
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 1) << said.toStdString();
  EXPECT_TRUE(said.contains("Corvanta is already running with the data folder \"" + dir.path() + "\""))
      << said.toStdString();
  EXPECT_EQ(filesIn(dir), before) << "the second start wrote in the folder";
  EXPECT_EQ(first.state(), QProcess::Running);

  first.kill();  // SIGKILL: its lock stays behind
  ASSERT_TRUE(first.waitForFinished(30000));
  ASSERT_TRUE(fs::exists(fileIn(dir, DataFolderClaim::FileName)));

  QProcess third;
  ASSERT_NO_FATAL_FAILURE(real_program::startUntilItCatches(third, dir, SIGTERM));
  ::kill(static_cast<pid_t>(third.processId()), SIGTERM);
  ASSERT_TRUE(third.waitForFinished(30000));
  EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().toStdString();
  EXPECT_EQ(fs::file_size(fileIn(dir, "doruz4.dat")), 98330u) << "the third ran and saved the banks";
  EXPECT_FALSE(fs::exists(fileIn(dir, DataFolderClaim::FileName))) << "the lock goes with the program";
}

}  // namespace
