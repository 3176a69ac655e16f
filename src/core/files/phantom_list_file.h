#pragma once

#include <array>
#include <span>
#include <string>

// The list of phantom bank files ("didovada.ini" in the data folder): one
// bank file path per line, the line number being the bank. Empty banks are
// left out when it is written, so the banks after them move up next time.
namespace PhantomListFile {

inline constexpr int Rows = 100;
inline constexpr const char* FileName = "didovada.ini";

using Paths = std::array<std::string, Rows>;

// Line r goes to row r. Lines past the last row are ignored, a line ending
// of "\r\n" counts as "\n", and a missing last line end is fine.
Paths read(std::span<const uint8_t> text);
// The non-empty paths, one per line in row order, each ending in "\n".
std::string write(const Paths& paths);

}  // namespace PhantomListFile
