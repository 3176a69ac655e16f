#pragma once

#include <QString>

// Lets one start at a time judge the data folder's lock and take it over.
// QLockFile takes over a lock left by a killed program by opening it and
// then removing its name, so two starts doing that at once could remove the
// lock a third had just made, and two programs would run on one folder. The
// guard is the system's lock on a file beside it that is never removed; the
// system lets go of it when its holder ends, however it ends.
class ClaimGuard {
 public:
  enum class State {
    Held,         // this start may judge and take the lock
    Busy,         // another start is doing so
    Unavailable,  // the file cannot be opened, or its file system has no locks
  };

  // Tries once, without waiting.
  explicit ClaimGuard(const QString& path);
  ~ClaimGuard();
  ClaimGuard(const ClaimGuard&) = delete;
  ClaimGuard& operator=(const ClaimGuard&) = delete;

  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
};
