#include "app/lock_holder.h"

#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <limits>
#include <signal.h>

namespace {

// The lock records the machine and the boot it was made in after the pid,
// program and host lines. A pid from before the machine restarted names
// some other process now, if any.
bool madeBeforeThisBoot(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  const QList<QByteArray> lines = file.readAll().split('\n');
  if (lines.size() < 5 || lines[3].isEmpty() || lines[4].isEmpty()) return false;
  return lines[3] == QSysInfo::machineUniqueId() && lines[4] != QSysInfo::bootUniqueId();
}

}  // namespace

LockHolder lockHolder(const QLockFile& lock) {
  qint64 pid = 0;
  QString host, program;
  if (!lock.getLockInfo(&pid, &host, &program) || pid > std::numeric_limits<pid_t>::max()) return LockHolder::Unknown;
  // As QLockFile does, an empty host is taken for this machine.
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) return LockHolder::Running;
  if (madeBeforeThisBoot(lock.fileName())) return LockHolder::Gone;
  // EPERM: the process runs, as another user.
  return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH ? LockHolder::Gone : LockHolder::Running;
}
