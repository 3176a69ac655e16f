#include "core/files/whole_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

std::string fileName(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  return name.empty() ? path : name;
}

std::string folderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

FileWriteResult failed(const std::string& path, const std::string& why) {
  return {false, "Could not save \"" + fileName(path) + "\": " + why +
                     ". The file on disk was not changed; please choose another place or free some room and save again."};
}

std::string errnoText(int error) { return std::strerror(error); }

// Writes the whole buffer, going on after short writes and interruptions.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string temporaryPattern(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / ("." + name + std::string(WholeFile::TemporaryMark) + "XXXXXX")).string();
}

// The file a save of `path` replaces: a symbolic link is followed to the
// file it names, so the link stays a link and its target takes the contents.
std::optional<std::string> fileBehindLinks(const std::string& path, std::string& why) {
  constexpr int MostLinks = 40;  // as the system allows in one path
  fs::path at = path;
  for (int hop = 0; hop <= MostLinks; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at.string();
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) {
      why = "the link \"" + at.string() + "\" cannot be followed (" + ec.message() + ")";
      return std::nullopt;
    }
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  why = "it is a link that leads through too many links";
  return std::nullopt;
}

// Every save holds a lock on its temporary file until the file has its final
// name; the system lets go of the lock of a save that was killed. So a
// temporary of ours that can be locked is a leftover no save will finish.
bool removeIfLeftover(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened {};
  struct stat named {};
  // Removed under the lock, and only while the name is still the file locked.
  const bool leftover = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                        ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                        named.st_ino == opened.st_ino;
  const bool removed = leftover && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

// A new temporary file for a save, locked (see removeIfLeftover). A leftover
// sweep that took the name between its creation and the lock is met by
// making another one.
int lockedTemporary(const std::string& folder, const std::string& name, std::string& temp) {
  constexpr int Tries = 3;
  for (int attempt = 0; attempt < Tries; ++attempt) {
    temp = temporaryPattern(folder, name);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat created {};
    // A file system without locks still saves, only without the guard.
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &created) != 0 || created.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

mode_t modeForNewFile(const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

namespace WholeFile {

PieceReader::PieceReader(const std::string& path, std::uintmax_t maxSize) : path_(path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    message_ = "The file \"" + fileName(path) + "\" could not be found.";
    return;
  }
  if (!fs::is_regular_file(status)) {
    message_ = "\"" + fileName(path) + "\" is not a file that can be opened.";
    return;
  }
  size_ = fs::file_size(path, ec);
  if (ec) {
    message_ = "The file \"" + fileName(path) + "\" could not be read: " + ec.message() + ".";
    return;
  }
  if (size_ > maxSize) {
    message_ = "The file \"" + fileName(path) + "\" is far too large to be a file of Corvanta's and was not opened.";
    return;
  }
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0)
    message_ = "The file \"" + fileName(path) + "\" could not be opened for reading (" + errnoText(errno) + ").";
}

PieceReader::~PieceReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool PieceReader::readAt(std::uintmax_t offset, std::span<uint8_t> out) {
  if (fd_ < 0) return false;
  auto at = static_cast<off_t>(offset);
  for (size_t done = 0; done < out.size();) {
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      message_ = "The file \"" + fileName(path_) + "\" could not be read to its end.";
      return false;
    }
    done += static_cast<size_t>(n);
    at += n;
  }
  return true;
}

FileReadResult read(const std::string& path, std::uintmax_t maxSize) {
  PieceReader file(path, maxSize);
  if (!file.ok()) return {false, {}, file.message()};
  Bytes data(static_cast<size_t>(file.size()));
  if (!file.readAt(0, data)) return {false, {}, file.message()};
  return {true, std::move(data), {}};
}

FileWriteResult write(const std::string& path, const std::function<void(const PutPiece& put)>& contents) {
  std::string unfollowed;
  const auto file = fileBehindLinks(path, unfollowed);
  if (!file) return failed(path, unfollowed);
  const std::string folder = folderOf(*file);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return failed(path, "the folder \"" + folder + "\" does not exist");
  if (fs::is_directory(*file, ec)) return failed(path, "a folder of that name is in the way");
  // A save killed half-way, here or in another run, left its temporary file.
  removeTemporaries(folder);

  const mode_t mode = modeForNewFile(*file);
  std::string temp;
  const int fd = lockedTemporary(folder, fileName(*file), temp);
  if (fd < 0) return failed(path, "no file can be created in \"" + folder + "\" (" + errnoText(errno) + ")");
  // Holds the lock past the close, until the rename (or the temporary's
  // removal) is done: let go of when the save returns.
  struct HeldLock {
    int fd;
    ~HeldLock() {
      if (fd >= 0) ::close(fd);
    }
  } const lock{::fcntl(fd, F_DUPFD_CLOEXEC, 0)};

  auto abandon = [&](const std::string& why) {
    ::close(fd);
    ::unlink(temp.c_str());
    return failed(path, why);
  };
  int writeError = 0;
  contents([&](std::span<const uint8_t> piece) {
    if (writeError == 0 && !writeAll(fd, piece.data(), piece.size())) writeError = errno ? errno : EIO;
    return writeError == 0;
  });
  if (writeError != 0) return abandon("writing failed (" + errnoText(writeError) + ")");
  if (::fsync(fd) != 0) return abandon("the data could not be flushed to disk (" + errnoText(errno) + ")");
  ::fchmod(fd, mode);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return failed(path, "closing the file failed (" + errnoText(error) + ")");
  }
  if (::rename(temp.c_str(), file->c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return failed(path, "the new file could not replace the old one (" + errnoText(error) + ")");
  }
  // The folder is not flushed: after a crash it names either the old or the
  // new file, and both are whole.
  return {true, {}};
}

FileWriteResult write(const std::string& path, std::span<const uint8_t> data) {
  return write(path, [data](const PutPiece& put) { put(data); });
}

FileWriteResult writeText(const std::string& path, std::string_view text) {
  return write(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool isTemporaryName(std::string_view name) {
  // "." + at least one character + ".saving-" + the six that mkstemp fills in
  constexpr size_t Random = 6;
  if (name.size() < 2 + TemporaryMark.size() + Random || name.front() != '.') return false;
  const size_t mark = name.size() - Random - TemporaryMark.size();
  if (name.substr(mark, TemporaryMark.size()) != TemporaryMark) return false;
  const auto random = name.substr(mark + TemporaryMark.size());
  return std::all_of(random.begin(), random.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

int removeTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!isTemporaryName(it->path().filename().string()) || !fs::is_regular_file(it->symlink_status(typeError)))
      continue;
    if (removeIfLeftover(it->path().string())) ++removed;
  }
  return removed;
}

FileWriteResult canWriteIn(const std::string& folder) {
  std::string probe = temporaryPattern(folder, "probe");
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return {false, errnoText(errno)};
  ::close(fd);
  ::unlink(probe.c_str());
  return {true, {}};
}

namespace {

// Renames only when nothing has the new name, so a rescued copy is never
// replaced, not even by another program racing for the same name.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without the flag: a hard link fails when the name is taken.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // Nor hard links: look first, then rename.
  if (::access(to.c_str(), F_OK) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

KeptAside keepAside(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(path, ec)))
    return {false, {}, "\"" + fileName(path) + "\" is not a plain file and was left where it is."};
  constexpr int Tries = 1000;
  for (int n = 0; n < Tries; ++n) {
    const std::string kept = path + ".old" + (n == 0 ? std::string() : "." + std::to_string(n));
    const int error = renameWithoutReplacing(path, kept);
    if (error == 0) return {true, kept, {}};
    if (error != EEXIST) return {false, {}, "\"" + fileName(path) + "\" could not be moved aside (" + errnoText(error) + ")."};
  }
  return {false, {}, "\"" + fileName(path) + "\" could not be moved aside: every name for a rescued copy is taken."};
}

std::string keptAsideNote(const KeptAside& kept) {
  return kept ? " The old file is kept as \"" + kept.path + "\"."
              : " " + kept.message + " It stays untouched on disk and is not saved over.";
}

}  // namespace WholeFile

namespace WholeFile {

Bytes Open_File(const std::string& path) {
  auto result = WholeFile::read(path);
  return result.ok ? std::move(result.data) : Bytes{};
}

FileWriteResult Save_File(const std::string& path, const Bytes& data) { return WholeFile::write(path, data); }

FileWriteResult Save_Settings(const std::string& path, const Bytes& data) { return WholeFile::write(path, data); }

}  // namespace WholeFile

namespace Files_Module {

Bytes Load_File(const std::string& path) { return WholeFile::Open_File(path); }

}  // namespace Files_Module
