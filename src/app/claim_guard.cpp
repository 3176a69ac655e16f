#include "app/claim_guard.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read-only where the file is another user's or the disk is: the lock needs
// no more on a local file system. Never through a link or into a fifo, and
// closed in any program started later (jackd), which would keep it held.
int openGuard(const QByteArray& path) {
  constexpr int Always = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | Always, 0666);
  if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
  return ::open(path.constData(), O_RDONLY | Always);
}

}  // namespace

ClaimGuard::ClaimGuard(const QString& path) {
  const int fd = openGuard(QFile::encodeName(path));
  if (fd < 0) return;
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      state_ = State::Held;
      return;
    }
    if (errno == EWOULDBLOCK) state_ = State::Busy;
  }
  ::close(fd);
}

ClaimGuard::~ClaimGuard() {
  if (fd_ >= 0) ::close(fd_);
}
