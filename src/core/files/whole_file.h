#pragma once

#include <cstdint>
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
