#pragma once

#include <QString>
#include <memory>

class QLockFile;

// One running program per data folder: two would each save the banks and
// settings at quit, and the last to quit would silently undo the other's
// changes. The claim is a lock file in the folder, held until the program
// ends; one left by a program that was killed does not keep the folder
// closed, and one that cannot be taken over or judged is named to the user.
// Starts judge and take the lock one at a time, through a guard file that
// stays in the folder (see ClaimGuard).
class DataFolderClaim {
 public:
  static constexpr const char* FileName = "corvanta.lock";
  static constexpr const char* GuardName = "corvanta.guard";

  DataFolderClaim();
  ~DataFolderClaim();

  // Claims the folder, creating it as start-up would. False, after telling
  // the user, when another running Corvanta holds it, or its lock was left
  // behind but may not be removed, or does not say who holds it; a folder
  // that cannot be created or written is left to start-up to report.
  bool claim(const QString& folder);

 private:
  std::unique_ptr<QLockFile> lock_;
};
