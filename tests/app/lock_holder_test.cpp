/*
 * Checks lockHolder's verdict on a lock file by writing texts in the line order described at
 * lockText and reading them back through a QLockFile on that path. A live pid on this host reads
 * as Running; an ended pid on this host or with no host reads as Gone, and so does this program's
 * own pid from an earlier boot; a pid on another host reads as Running. Empty or garbled text, pid
 * zero and an impossible pid read as Unknown, as do a missing file and a folder in its place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/lock_holder.h"

namespace {

// A pid whose process has ended and been reaped.
pid_t endedPid() {
  // The child exits at once and waitpid reaps it, so the pid returned belongs to no running
  // process, not even a zombie.
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// A lock file as QLockFile writes it: pid, program, host, machine, boot.
std::string lockText(qint64 pid, const QString& host, const QByteArray& boot = QSysInfo::bootUniqueId()) {
  // The boot argument defaults to the current boot id; only the earlier-boot case passes another.
  return std::to_string(pid) + "\nCorvanta\n" + host.toStdString() + "\n" + QSysInfo::machineUniqueId().toStdString() +
         "\n" + boot.toStdString() + "\n";
}

LockHolder holderOf(const QString& path) {
  QLockFile lock(path);
  return lockHolder(lock);
}

TEST(LockHolder, IsJudgedFromWhatTheFileSays) {
  const QString here = QSysInfo::machineHostName();
  const qint64 me = getpid(), ended = endedPid();
  struct Case {
    const char* what;
    std::string text;
    LockHolder holder;
  };
  std::vector<Case> cases = {
      {"this program", lockText(me, here), LockHolder::Running},
      {"an ended program", lockText(ended, here), LockHolder::Gone},
      {"an ended program, with no host", lockText(ended, ""), LockHolder::Gone},
      {"a program on another machine", lockText(ended, "elsewhere.invalid"), LockHolder::Running},
      {"pid, program and host only", std::to_string(me) + "\nCorvanta\n" + here.toStdString() + "\n",
       LockHolder::Running},
      {"empty", "", LockHolder::Unknown},
      {"garbled", "\x01\xff not a lock\n", LockHolder::Unknown},
      {"pid zero", "0\nCorvanta\n" + here.toStdString() + "\n", LockHolder::Unknown},
      {"a pid no process can have", "99999999999\nCorvanta\n" + here.toStdString() + "\n", LockHolder::Unknown},
  };
  // Without a machine id a lock cannot tell the boot it was made in.
  if (!QSysInfo::machineUniqueId().isEmpty())
    cases.push_back({"this program's pid, from an earlier boot", lockText(me, here, "an-earlier-boot"),
                     LockHolder::Gone});
  for (const auto& c : cases) {
    QTemporaryDir dir;
    // The file is written in binary so that the garbled bytes land exactly as given.
    std::ofstream(dir.filePath("corvanta.lock").toStdString(), std::ios::binary) << c.text;
    EXPECT_EQ(holderOf(dir.filePath("corvanta.lock")), c.holder) << c.what;
  }
}

TEST(LockHolder, IsUnknownWithoutAFileToRead) {
  QTemporaryDir dir;
  EXPECT_EQ(holderOf(dir.filePath("corvanta.lock")), LockHolder::Unknown) << "no file";
  ASSERT_TRUE(QDir(dir.path()).mkdir("corvanta.lock"));
  EXPECT_EQ(holderOf(dir.filePath("corvanta.lock")), LockHolder::Unknown) << "a folder in its place";
}

}  // namespace
