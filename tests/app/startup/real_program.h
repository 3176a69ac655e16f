#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <fstream>
#include <grp.h>
#include <string>
#include <unistd.h>

// The built program, run from the tests as a musician would start it.
namespace real_program {

inline QString path() { return QCoreApplication::applicationDirPath() + "/../../src/corvanta"; }

// Whether the process has its own handler for the signal yet (Linux only).
inline bool catches(qint64 pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

// Starts the program offscreen on the data folder.
inline void start(QProcess& program, const QTemporaryDir& dir) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.start(path(), {"--data-dir", dir.path()});
}

// The user the program runs as when a test needs a second user (root only).
constexpr uid_t OtherUser = 65534;  // nobody
// Said by a program that could not become the other user.
constexpr int NotOtherUser = 111;

// Makes the next start run as the other user, so it may not touch root's
// files; ends with NotOtherUser if it cannot.
inline void runAsOtherUser(QProcess& program) {
  program.setChildProcessModifier([] {
    if (::setgroups(0, nullptr) != 0 || ::setgid(OtherUser) != 0 || ::setuid(OtherUser) != 0) ::_exit(NotOtherUser);
  });
}

// Starts it and waits until it has its own handler for the signal, so the
// signal reaches that handler.
inline void startUntilItCatches(QProcess& program, const QTemporaryDir& dir, int signal) {
  start(program, dir);
  ASSERT_TRUE(program.waitForStarted(10000));
  for (int i = 0; i < 1000 && !catches(program.processId(), signal); ++i) QThread::msleep(10);
  ASSERT_TRUE(catches(program.processId(), signal));
}

}  // namespace real_program
