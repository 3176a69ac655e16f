#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "app/claim_guard.h"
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

std::string alreadyRunning(const QTemporaryDir& dir) {
  return "Corvanta is already running with the data folder \"" + dir.path().toStdString() +
         "\". Go on in that window, or start this one with --data-dir and another folder.";
}

// What a start on the folder said, having claimed it or not.
struct Claimed {
  bool claimed;
  std::vector<std::string> said;
};

Claimed claimIn(const QTemporaryDir& dir) {
  std::vector<std::string> said;
  ProblemReport::handler() = [&](const std::string& message) { said.push_back(message); };
  DataFolderClaim claim;
  const bool claimed = claim.claim(dir.path());
  ProblemReport::handler() = nullptr;
  return {claimed, said};
}

TEST(DataFolderClaim, ARunningHolderIsNamedAsToday) {
  QTemporaryDir dir;
  QLockFile holder(QString::fromStdString(fileIn(dir, DataFolderClaim::FileName)));
  ASSERT_TRUE(holder.tryLock(0));
  const Claimed start = claimIn(dir);
  EXPECT_FALSE(start.claimed);
  EXPECT_EQ(start.said, std::vector<std::string>{alreadyRunning(dir)});
}

// An empty, garbled or unreadable lock is no sign of a running program: the
// user learns which file it is and what to do, and it stays for the user.
TEST(DataFolderClaim, ALockThatDoesNotSayWhoHoldsItIsNamedWithWhatToDo) {
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> locks = {
      {"empty", [](const std::string& path) { std::ofstream{path}; }},
      {"garbled", [](const std::string& path) { std::ofstream(path) << "\x01\xff not a lock\n"; }},
      {"a folder", [](const std::string& path) { fs::create_directory(path); }},
  };
  for (const auto& [what, make] : locks) {
    QTemporaryDir dir;
    const std::string lock = fileIn(dir, DataFolderClaim::FileName);
    make(lock);
    const Claimed start = claimIn(dir);
    EXPECT_FALSE(start.claimed) << what;
    ASSERT_EQ(start.said.size(), 1u) << what;
    EXPECT_NE(start.said[0].find("\"" + lock + "\""), std::string::npos) << what << ": " << start.said[0];
    EXPECT_NE(start.said[0].find("remove it if no Corvanta runs"), std::string::npos) << what << ": " << start.said[0];
    EXPECT_EQ(start.said[0].find("already running"), std::string::npos) << what << ": " << start.said[0];
    EXPECT_TRUE(fs::exists(lock)) << what;
  }
}

// A starting program creates its lock empty and fills it a moment later: a
// start looking in between waits for what it then says.
TEST(DataFolderClaim, AnEmptyLockStillBeingWrittenIsJudgedByWhatItThenSays) {
  QTemporaryDir dir;
  const std::string lock = fileIn(dir, DataFolderClaim::FileName);
  const std::string filled = fileIn(dir, "filled.lock");
  QLockFile holder(QString::fromStdString(filled));
  ASSERT_TRUE(holder.tryLock(0));
  std::ofstream{lock};
  std::thread writer([&] {
    QThread::msleep(100);
    fs::rename(filled, lock);
  });
  const Claimed start = claimIn(dir);
  writer.join();
  EXPECT_FALSE(start.claimed);
  EXPECT_EQ(start.said, std::vector<std::string>{alreadyRunning(dir)});
  fs::rename(lock, filled);  // for the holder to remove at its end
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

// Starts the program and kills it once it holds the folder, leaving its lock behind.
void leaveALock(const QTemporaryDir& dir) {
  QProcess first;
  ASSERT_NO_FATAL_FAILURE(real_program::startUntilItCatches(first, dir, SIGTERM));
  first.kill();
  ASSERT_TRUE(first.waitForFinished(30000));
  ASSERT_TRUE(fs::exists(fileIn(dir, DataFolderClaim::FileName)));
}

// A lock left by a killed program that this user may not remove (another
// user's, after sudo) names the file and what to do, instead of claiming a
// program runs; the start ends as one on a folder in use does.
TEST(DataFolderClaim, ALeftLockThatMayNotBeRemovedIsNamedWithWhatToDo) {
  if (!QFileInfo::exists(real_program::path())) GTEST_SKIP() << "build the corvanta target first";
  QTemporaryDir dir;
  storeModel(dir, 37);
  ASSERT_NO_FATAL_FAILURE(leaveALock(dir));
  const std::string lock = fileIn(dir, DataFolderClaim::FileName);
  QProcess second;
  const bool root = ::geteuid() == 0;
  if (root) {
    // The user's own folder, holding root's lock: the user may not open it to take it over.
    ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
    ASSERT_EQ(::chown(dir.path().toLocal8Bit().constData(), real_program::OtherUser, real_program::OtherUser), 0);
    real_program::runAsOtherUser(second);
  } else {
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0555), 0);  // nothing may be removed from it
  }
  const auto before = filesIn(dir);

  real_program::start(second, dir);
  const bool finished = second.waitForFinished(30000);
  if (!root) ::chmod(dir.path().toLocal8Bit().constData(), 0700);
  ASSERT_TRUE(finished);
  if (root && second.exitCode() == real_program::NotOtherUser) GTEST_SKIP() << "cannot start a program as nobody";
  const std::string said = second.readAllStandardError().toStdString();
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 1) << said;
  EXPECT_NE(said.find("\"" + lock + "\""), std::string::npos) << said;
  EXPECT_NE(said.find("remove it if no Corvanta runs"), std::string::npos) << said;
  EXPECT_EQ(said.find("already running"), std::string::npos) << said;
  EXPECT_EQ(filesIn(dir), before) << "the start wrote in the folder";
}

// Whether another user's program runs is judged without the right to signal it.
TEST(DataFolderClaim, ARunningProgramOfAnotherUserIsNamedAsToday) {
  if (!QFileInfo::exists(real_program::path())) GTEST_SKIP() << "build the corvanta target first";
  if (::geteuid() != 0) GTEST_SKIP() << "only root can start the two programs as two users";
  QTemporaryDir dir;
  storeModel(dir, 37);
  ASSERT_EQ(::chown(dir.path().toLocal8Bit().constData(), real_program::OtherUser, real_program::OtherUser), 0);
  QProcess first;
  ASSERT_NO_FATAL_FAILURE(real_program::startUntilItCatches(first, dir, SIGTERM));

  QProcess second;
  real_program::runAsOtherUser(second);
  real_program::start(second, dir);
  ASSERT_TRUE(second.waitForFinished(30000));
  if (second.exitCode() == real_program::NotOtherUser) GTEST_SKIP() << "cannot start a program as nobody";
  const std::string said = second.readAllStandardError().toStdString();
  EXPECT_EQ(second.exitCode(), 1) << said;
  EXPECT_NE(said.find(alreadyRunning(dir)), std::string::npos) << said;
  EXPECT_EQ(first.state(), QProcess::Running);

  ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
  ASSERT_TRUE(first.waitForFinished(30000));
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
}

// Starts racing for one folder: exactly one runs, and every other one says
// the folder is in use, not that its lock cannot be judged (the winner's
// lock is empty for a moment after it is created).
TEST(DataFolderClaim, OfTenStartsAtOnceOnOneFolderExactlyOneRuns) {
  if (!QFileInfo::exists(real_program::path())) GTEST_SKIP() << "build the corvanta target first";
  QTemporaryDir dir;
  storeModel(dir, 37);
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < 10; ++i) {
    starts.push_back(std::make_unique<QProcess>());
    real_program::start(*starts.back(), dir);
  }
  const auto running = [&] {
    return std::count_if(starts.begin(), starts.end(),
                         [](const auto& p) { return p->state() != QProcess::NotRunning; });
  };
  for (int round = 0; round < 600 && running() > 1; ++round)
    for (auto& start : starts)
      if (start->state() != QProcess::NotRunning) start->waitForFinished(10);
  ASSERT_EQ(running(), 1);

  for (auto& start : starts) {
    if (start->state() != QProcess::NotRunning) continue;
    const std::string said = start->readAllStandardError().toStdString();
    EXPECT_EQ(start->exitCode(), 1) << said;
    EXPECT_NE(said.find(alreadyRunning(dir)), std::string::npos) << said;
  }
  for (auto& start : starts) {
    if (start->state() == QProcess::NotRunning) continue;
    for (int i = 0; i < 1000 && !real_program::catches(start->processId(), SIGTERM); ++i) QThread::msleep(10);
    ::kill(static_cast<pid_t>(start->processId()), SIGTERM);
    ASSERT_TRUE(start->waitForFinished(30000));
    EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
  }
}

// What the starts of one round came to.
struct Race {
  int holders = 0, toldInUse = 0, toldOther = 0, silent = 0;
};

// Forks `starts` starts of the program on the folder that claim it at the
// same instant (when the pipe they wait on closes). Each says how it came
// out on a second pipe; a holder then waits, keeping the folder, until all
// have spoken, and is killed, so its lock stays behind.
Race raceFor(const QTemporaryDir& dir, int starts) {
  int go[2], said[2];
  if (::pipe(go) != 0 || ::pipe(said) != 0) return {};
  std::vector<pid_t> children;
  for (int i = 0; i < starts; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(go[1]);
      ::close(said[0]);
      char byte = 0;
      while (::read(go[0], &byte, 1) < 0 && errno == EINTR) {
      }
      char outcome = '?';
      ProblemReport::handler() = [&](const std::string& message) {
        outcome = message == alreadyRunning(dir) ? 'R' : '?';
      };
      DataFolderClaim claim;
      if (claim.claim(dir.path())) outcome = 'H';
      (void)!::write(said[1], &outcome, 1);
      while (outcome == 'H') ::pause();
      ::_exit(0);
    }
    if (child > 0) children.push_back(child);
  }
  ::close(go[0]);
  ::close(said[1]);
  ::close(go[1]);  // and they are off
  Race race;
  for (size_t heard = 0; heard < children.size(); ++heard) {
    pollfd fd{said[0], POLLIN, 0};
    char outcome = 0;
    // A safety net for a start that hangs, not a measure of time.
    if (::poll(&fd, 1, 60000) != 1 || ::read(said[0], &outcome, 1) != 1) break;
    (outcome == 'H' ? race.holders : outcome == 'R' ? race.toldInUse : race.toldOther)++;
  }
  race.silent = starts - race.holders - race.toldInUse - race.toldOther;
  ::close(said[0]);
  for (const pid_t child : children) {
    ::kill(child, SIGKILL);  // the ones told ended already
    ::waitpid(child, nullptr, 0);
  }
  return race;
}

// QLockFile takes a left lock over by opening it and removing it: a start
// that opened the old file could remove the lock another start had just
// made, and both held the folder. Round after round, starts at the same
// instant meet the lock of the last round's holder, killed.
TEST(DataFolderClaim, OfManyStartsAtOnceOnALeftLockExactlyOneHoldsTheFolder) {
  constexpr int Rounds = 100, Starts = 12;
  QTemporaryDir dir;
  const Race first = raceFor(dir, 1);
  ASSERT_EQ(first.holders, 1);
  int twoOrMoreHolders = 0;
  for (int round = 0; round < Rounds; ++round) {
    ASSERT_TRUE(fs::exists(fileIn(dir, DataFolderClaim::FileName))) << "round " << round << " has no left lock";
    const Race race = raceFor(dir, Starts);
    if (race.holders > 1) ++twoOrMoreHolders;
    EXPECT_EQ(race.holders, 1) << "round " << round;
    EXPECT_EQ(race.toldInUse, Starts - 1) << "round " << round << ": " << race.toldOther << " told something else, "
                                          << race.silent << " said nothing";
  }
  std::printf("rounds with two or more holders: %d\n", twoOrMoreHolders);
}

// Starts take turns through the guard file, but one they cannot take does
// not keep the folder closed: held by a start stopped half-way, it is passed
// once the watch is over; one that cannot be opened is done without.
TEST(DataFolderClaim, AGuardThatCannotBeTakenDoesNotKeepALeftLockFromBeingTakenOver) {
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<ClaimGuard>(const std::string&)>>> guards = {
      {"held", [](const std::string& path) { return std::make_unique<ClaimGuard>(QString::fromStdString(path)); }},
      {"a folder",
       [](const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
         return nullptr;
       }},
  };
  for (const auto& [what, make] : guards) {
    QTemporaryDir dir;
    ASSERT_EQ(raceFor(dir, 1).holders, 1) << what;
    ASSERT_TRUE(fs::exists(fileIn(dir, DataFolderClaim::FileName))) << what;
    const auto guard = make(fileIn(dir, DataFolderClaim::GuardName));
    if (guard) {
      ASSERT_EQ(guard->state(), ClaimGuard::State::Held) << what;
    }
    const Claimed start = claimIn(dir);
    EXPECT_TRUE(start.claimed) << what;
    EXPECT_EQ(start.said, std::vector<std::string>{}) << what;
  }
}

}  // namespace
