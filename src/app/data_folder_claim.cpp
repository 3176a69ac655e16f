#include "app/data_folder_claim.h"

#include <QDir>
#include <QLockFile>

#include "base/problem_report.h"

DataFolderClaim::DataFolderClaim() = default;
DataFolderClaim::~DataFolderClaim() = default;

bool DataFolderClaim::claim(const QString& folder) {
  if (!QDir().mkpath(folder)) return true;
  lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(FileName));
  // A lock whose program no longer runs is taken over at once; a running
  // holder keeps it however long it runs (it holds the file locked too).
  if (lock_->tryLock(0) || lock_->error() != QLockFile::LockFailedError) return true;
  ProblemReport::show("Corvanta is already running with the data folder \"" + folder.toStdString() +
                      "\". Go on in that window, or start this one with --data-dir and another folder.");
  return false;
}
