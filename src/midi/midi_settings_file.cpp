/*
 * Converts the MIDI settings file to and from MidiSettings: three port positions, three port names
 * and four on/off options, one per line. Parsing never fails. A bad or absent line gives -1 for a
 * position, an empty name or the option's default. read checks the file exists, reads it within
 * LargestFile and parses it over the settings passed in. ReadWriteMIDI maps the file to
 * MIDI_Module's options and Declarations::XP_ON.
 */
#include "midi/midi_settings_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <vector>

#include "core/files/whole_file.h"
#include "core/state/declarations.h"
#include "midi/midi_module.h"

namespace MidiSettingsFile {
namespace {

std::vector<std::string> splitLines(std::string_view text) {
  // Text after the first 41 lines is never split.
  constexpr size_t MaxLines = 41;
  std::vector<std::string> lines;
  size_t start = 0;
  // The start <= size test yields a final empty line after a trailing newline; empty text gives
  // one empty line.
  while (lines.size() < MaxLines && start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    // Lines ending in CRLF read the same as LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

int portIndex(const std::string& line) {
  int value = 0;
  const char* first = line.data();
  const char* last = line.data() + line.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  const auto result = std::from_chars(first, last, value);
  // Surrounding spaces are trimmed, but anything else fails: " 5 " gives 5, "3x" gives -1.
  if (result.ec != std::errc() || result.ptr != last) return -1;
  if (value < -1 || value > HighestPortIndex) return -1;
  return value;
}

std::string portName(const std::string& line) {
  std::string name;
  for (const char c : line) {
    // Control characters and DEL are dropped before the length limit counts, so a name is at most
    // LongestName printable bytes.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    if (name.size() == LongestName) break;
    name.push_back(c);
  }
  return name;
}

const char* onOff(bool value) { return value ? "on" : "off"; }

}  // namespace

MidiSettings parse(std::string_view text, const MidiSettings& base) {
  std::vector<std::string> lines = splitLines(text);
  // Short files are padded with empty lines up to LineCount, which the indexed reads below rely
  // on.
  lines.resize(std::max<size_t>(lines.size(), LineCount));
  MidiSettings s = base;
  s.ports.inNumber = portIndex(lines[0]);
  s.ports.outNumber = portIndex(lines[1]);
  s.ports.kbdNumber = portIndex(lines[2]);
  s.ports.inName = portName(lines[3]);
  s.ports.kbdName = portName(lines[4]);
  s.ports.outName = portName(lines[5]);
  // Each option has its own default. clockOn can only be switched on, so otherwise it keeps the
  // base value. realTmCnt is on unless the line is exactly "off", so a missing line means on.
  // vsysexOn and xpOn need exactly "on".
  if (lines[6] == "on") s.clockOn = true;
  s.realTmCnt = lines[7] != "off";
  s.vsysexOn = lines[8] == "on";
  s.xpOn = lines[9] == "on";
  return s;
}

std::string format(const MidiSettings& s) {
  std::string text;
  for (const int n : {s.ports.inNumber, s.ports.outNumber, s.ports.kbdNumber}) text += std::to_string(n) + "\n";
  // Names pass the same filter on writing, so a written name parses back unchanged.
  for (const auto* name : {&s.ports.inName, &s.ports.kbdName, &s.ports.outName}) text += portName(*name) + "\n";
  for (const bool option : {s.clockOn, s.realTmCnt, s.vsysexOn, s.xpOn}) text += std::string(onOff(option)) + "\n";
  return text;
}

bool read(const std::string& path, MidiSettings& settings, std::string* problem) {
  std::error_code ec;
  // A missing path returns false with problem untouched; readSettings then sees an empty problem
  // and does not move anything aside. symlink_status counts a dangling link as present.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return false;
  const FileReadResult file = WholeFile::read(path, LargestFile);
  if (!file.ok) {
    if (problem) *problem = file.message;
    return false;
  }
  // Parsing over the given settings keeps any value the text leaves alone, such as clockOn.
  settings = parse(std::string_view(reinterpret_cast<const char*>(file.data.data()), file.data.size()), settings);
  return true;
}

bool write(const std::string& path, const MidiSettings& settings, std::string* error) {
  const FileWriteResult saved = WholeFile::writeText(path, format(settings));
  if (!saved && error) *error = "The MIDI settings could not be saved. " + saved.message;
  return saved.ok;
}

}  // namespace MidiSettingsFile

namespace MIDI_Module {

bool ReadWriteMIDI(const std::string& mode, MidiPortChoice& ports, std::string* error) {
  const std::string path = Declarations::App_App_Path + MidiSettingsFile::FileName;
  // The current globals fill s, so a write saves them and a read parses over them.
  MidiSettings s{ports, ClockOn, RealTmCnt, VsysexOn, Declarations::XP_ON};
  if (mode == "R") {
    if (!MidiSettingsFile::read(path, s, error)) return false;
    ports = s.ports;
    ClockOn = s.clockOn;
    RealTmCnt = s.realTmCnt;
    VsysexOn = s.vsysexOn;
    Declarations::XP_ON = s.xpOn;
    return true;
  }
  // Any mode other than "R" or "W" returns false and leaves error untouched.
  if (mode == "W") return MidiSettingsFile::write(path, s, error);
  return false;
}

}  // namespace MIDI_Module
