#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/whole_file.h"

// The application settings file "corvanta.ini": 50 text lines without keys,
// each value on its own fixed line.
//
//   0, 1      kept as read            29      MIDI channel 0..15
//   2, 3, 4   in / out / keyboard     30, 31  Cubase / Cakewalk export paths
//             MIDI port indexes       32      note velocity 1..127
//   5..28     category names 0..23    33      kept number
//   34..47    empty                   48      kept as read
//                                     49      model: 37 Desktop, 39 Keyboard
namespace SettingsFile {

inline constexpr const char* FileName = "corvanta.ini";
inline constexpr int LineCount = 50;
inline constexpr int BufferLines = 101;  // lines past these are ignored when reading

enum class Line : int {
  InPort = 2, OutPort = 3, KbdPort = 4, FirstCategory = 5, Channel = 29, CubasePath = 30,
  CakePath = 31, Velocity = 32, Reserved = 33, Model = 49,
};

// The MIDI port indexes live with the MIDI layer; it installs these so the
// settings file reads and writes its values. Until then they are kept here.
enum class Port { In, Out, Kbd };
struct PortIndexes {
  std::function<int(Port)> get;
  std::function<void(Port, int)> set;
};
PortIndexes& portIndexes();

// The number kept on line 33 between reading and writing.
int reservedNumber();

// Splits text into lines at "\n", "\r\n" or "\r"; a text ending in a line end
// has no empty last line. At most `limit` lines are kept.
std::vector<std::string> splitLines(std::span<const uint8_t> text, size_t limit);
// The integer a line begins with (optional blanks and sign, then digits), or
// nothing when it does not begin with one or leaves the 32-bit range.
std::optional<int32_t> leadingNumber(std::string_view line);
// A text made safe for a line-based file: line breaks and tabs become blanks.
std::string oneLine(std::string_view text);

// The file's text into the program's values, as ReadWriteIni("R") takes
// them; formatSettings is the text "W" writes.
void readSettingsText(std::span<const uint8_t> text);
std::string formatSettings();

}  // namespace SettingsFile

namespace SettingsFile {

// "R" reads the file into the program's values (a missing file changes
// nothing; missing lines keep their values; out-of-range values are replaced
// by working ones); "W" rewrites the whole file from them. The result says
// whether it worked, with a message for the user when it did not.
FileWriteResult ReadWriteIni(std::string_view mode);

}  // namespace SettingsFile
