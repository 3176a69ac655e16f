#pragma once

#include <string>
#include <string_view>

// The MIDI settings file "qeldsimph.ini" beside the program: ten positional
// lines (three port indexes, three port names in the order input,
// controller, output, and the four options as "on" or "off").
struct MidiPortChoice {
  int inNumber = 0;
  int outNumber = 0;
  int kbdNumber = 0;
  std::string inName;
  std::string kbdName;
  std::string outName;
};

struct MidiSettings {
  MidiPortChoice ports;
  bool clockOn = false;
  bool realTmCnt = false;
  bool vsysexOn = false;
  bool xpOn = false;
};

namespace MidiSettingsFile {

inline constexpr const char* FileName = "qeldsimph.ini";
inline constexpr int LineCount = 10;
inline constexpr int HighestPortIndex = 64;  // the port lists hold at most 65 names
inline constexpr size_t LongestName = 255;
inline constexpr size_t LargestFile = 64 * 1024;

// The file's text laid over `base`. Untrusted: an index that is not a whole
// number in -1..64 reads as -1 (no port), a name loses control characters
// and is cut to 255 bytes; options as the file has always read them ("on"
// for clock thru, anything but "off" for the real-time update, "on" for the
// other two); a clock-thru line other than "on" leaves the option as it was.
MidiSettings parse(std::string_view text, const MidiSettings& base);
std::string format(const MidiSettings& settings);

// Reads the file at path over `settings`; false (and nothing changed) when
// it is missing or cannot be read. A file that is there but cannot be read
// (larger than any settings file can be, no permission) says why in
// `problem`; a missing one leaves it alone.
bool read(const std::string& path, MidiSettings& settings, std::string* problem = nullptr);
// Writes through the one safe save; on failure the old file stays and
// `error` tells why.
bool write(const std::string& path, const MidiSettings& settings, std::string* error = nullptr);

}  // namespace MidiSettingsFile

namespace MIDI_Module {
// "R" reads the settings file of the program folder into the options and
// into `ports`; "W" writes them. Any other mode does nothing. Answers false
// when the file could not be read or written; a failed write, and a file
// that is there but cannot be read, say why in `error`.
bool ReadWriteMIDI(const std::string& mode, MidiPortChoice& ports, std::string* error = nullptr);
}  // namespace MIDI_Module
