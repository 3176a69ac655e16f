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
// failed save never leaves a half-written or missing file behind.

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

FileReadResult read(const std::string& path);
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
  explicit PieceReader(const std::string& path);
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

}  // namespace WholeFile

namespace ZZZZZ {

// The whole file, or nothing when it is missing, empty or unreadable; callers
// decide from the length.
Bytes Open_File(const std::string& path);
FileWriteResult Save_File(const std::string& path, const Bytes& data);
// The same as Save_File; kept as its own name for the data file written at quit.
FileWriteResult Save_Settings(const std::string& path, const Bytes& data);

}  // namespace ZZZZZ

namespace Files_Module {

Bytes Load_File(const std::string& path);

}  // namespace Files_Module
