#include "app/data_folder_claim.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include "app/claim_guard.h"
#include "app/lock_holder.h"
#include "base/problem_report.h"

namespace {

// How long a lock that looks left behind is watched before the user is told.
// Starts take turns through the guard, so the lock one made is whole when
// the next looks; but a start without the guard (one that cannot open it, or
// on a file system without locks) creates its lock empty and fills it a
// moment later, or may be removing a left lock just as this one failed to.
// A guard held longer than this by a start stopped half-way is not waited for.
constexpr qint64 SettleMs = 2000;
constexpr unsigned long LookAgainMs = 20;
// A turn at the guard lasts about a millisecond.
constexpr unsigned long WaitForTurnMs = 1;

std::string inUse(const QString& folder) {
  return "Corvanta is already running with the data folder \"" + folder.toStdString() +
         "\". Go on in that window, or start this one with --data-dir and another folder.";
}

std::string leftBehind(const QString& folder, const QString& lockPath) {
  return "The data folder \"" + folder.toStdString() +
         "\" is still locked by a Corvanta that no longer runs, and Corvanta may not remove its lock file \"" +
         lockPath.toStdString() +
         "\". Have the file's owner or an administrator remove it if no Corvanta runs with that folder, then "
         "start Corvanta again.";
}

std::string unreadable(const QString& folder, const QString& lockPath) {
  return "Corvanta cannot tell whether the data folder \"" + folder.toStdString() + "\" is in use: its lock file \"" +
         lockPath.toStdString() +
         "\" does not say which program holds it. Check the file and remove it if no Corvanta runs with that "
         "folder, then start Corvanta again.";
}

}  // namespace

DataFolderClaim::DataFolderClaim() = default;
DataFolderClaim::~DataFolderClaim() = default;

bool DataFolderClaim::claim(const QString& folder) {
  if (!QDir().mkpath(folder)) return true;
  const QString lockPath = QFileInfo(QDir(folder).filePath(FileName)).absoluteFilePath();
  const QString guardPath = QDir(folder).filePath(GuardName);
  lock_ = std::make_unique<QLockFile>(lockPath);
  QElapsedTimer watched;
  watched.start();
  for (;;) {
    LockHolder holder;
    {
      // Another start is judging or taking the lock: its turn first.
      const ClaimGuard guard(guardPath);
      if (guard.state() == ClaimGuard::State::Busy && !watched.hasExpired(SettleMs)) {
        QThread::msleep(WaitForTurnMs);
        continue;
      }
      // A lock whose program no longer runs is taken over at once when it may
      // be removed; a running holder keeps it however long it runs (it holds
      // the file locked too).
      if (lock_->tryLock(0) || lock_->error() != QLockFile::LockFailedError) return true;
      holder = lockHolder(*lock_);
    }
    if (holder == LockHolder::Running) {
      ProblemReport::show(inUse(folder));
      return false;
    }
    if (watched.hasExpired(SettleMs)) {
      ProblemReport::show(holder == LockHolder::Gone ? leftBehind(folder, lockPath) : unreadable(folder, lockPath));
      return false;
    }
    QThread::msleep(LookAgainMs);
  }
}
