#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/program/doruz_program.h"

// Whole-file reading and writing. A file is read into memory in one piece and
// replaced in one piece: the new contents go to a temporary file in the same
// folder, which is flushed to disk and then renamed over the old file, so a
// failed save never leaves a half-written or missing file behind. A file
// reached through a symbolic link is saved in the link's target's folder and
// the link stays. This is the program's only way of writing a file.

struct FileReadResult {
  bool ok = false;
  Bytes data;
  std::string message;  // for the user when !ok
};

struct FileWriteResult {
  bool ok = false;
  std::string message;  // for the user when !ok
  explicit operator bool() const { return ok; }
};

namespace WholeFile {

// Files larger than this are not data files of ours and are refused unread.
inline constexpr std::uintmax_t MaxReadSize = 64u * 1024u * 1024u;

// A file larger than maxSize is refused unread.
FileReadResult read(const std::string& path, std::uintmax_t maxSize = MaxReadSize);
// Every write, the flush to disk and the close are checked; any failure
// removes the temporary file, leaves the old file as it was and says why.
// Before it starts, a save removes the temporaries that killed saves left in
// its folder (see removeTemporaries).
FileWriteResult write(const std::string& path, std::span<const uint8_t> data);
FileWriteResult writeText(const std::string& path, std::string_view text);

// The same safe save for contents made piece by piece, so that a large file
// never has to be held in memory whole: `contents` hands each piece to `put`,
// which writes it and answers false once a write has failed (the save then
// fails, and the old file stays as it was).
using PutPiece = std::function<bool(std::span<const uint8_t> piece)>;
FileWriteResult write(const std::string& path, const std::function<void(const PutPiece& put)>& contents);

// A file read a piece at a time, under the same checks as read(): for a large
// file whose contents can be judged and taken in parts.
class PieceReader {
 public:
  explicit PieceReader(const std::string& path, std::uintmax_t maxSize = MaxReadSize);
  ~PieceReader();
  PieceReader(const PieceReader&) = delete;
  PieceReader& operator=(const PieceReader&) = delete;

  bool ok() const { return fd_ >= 0; }
  std::uintmax_t size() const { return size_; }
  const std::string& message() const { return message_; }  // for the user when a check or a read failed
  // Fills `out` from the file's bytes at `offset`; false when they cannot all be read.
  bool readAt(std::uintmax_t offset, std::span<uint8_t> out);

 private:
  std::string path_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  std::string message_;
};

// The temporary file a save of `path` writes first: "." + name + this + six
// characters, in the same folder.
inline constexpr std::string_view TemporaryMark = ".saving-";
bool isTemporaryName(std::string_view fileName);
// A save killed half-way leaves its temporary file; start-up (in the data
// folder) and every save (in its own folder) remove them. A save holds a lock
// on its temporary until it is renamed, so only a plain file of such a name
// that no running save holds is removed. Answers how many were removed.
int removeTemporaries(const std::string& folder);

// Whether a new file can be created in the folder (by creating and removing
// one); the message says why not.
FileWriteResult canWriteIn(const std::string& folder);

// A file the program cannot use is moved aside before anything is saved over
// it: to "<name>.old", or the first free one of "<name>.old.1", ".old.2", ...
// An earlier rescued copy is never replaced. Only a plain file is moved.
struct KeptAside {
  bool ok = false;
  std::string path;     // where the file now is, when ok
  std::string message;  // for the user when !ok
  explicit operator bool() const { return ok; }
};
KeptAside keepAside(const std::string& path);
// What to tell the user after keepAside, to follow the problem: where the old
// file is now, or why it stays where it is and is not saved over.
std::string keptAsideNote(const KeptAside& kept);

}  // namespace WholeFile

namespace WholeFile {

// The whole file, or nothing when it is missing, empty or unreadable; callers
// decide from the length.
Bytes Open_File(const std::string& path);
FileWriteResult Save_File(const std::string& path, const Bytes& data);
// The same as Save_File; kept as its own name for the data file written at quit.
FileWriteResult Save_Settings(const std::string& path, const Bytes& data);

}  // namespace WholeFile

namespace Files_Module {

Bytes Load_File(const std::string& path);

}  // namespace Files_Module
