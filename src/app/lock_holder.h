#pragma once

class QLockFile;

// What a lock file that could not be taken says about the program holding
// it, judged from this machine.
enum class LockHolder {
  Running,  // still runs, or runs on another machine, where it cannot be looked at
  Gone,     // no longer runs: the lock was left behind
  Unknown,  // the file does not say (empty, garbled, unreadable, or gone itself)
};

LockHolder lockHolder(const QLockFile& lock);
