/*
 * Reads and writes the keyless settings text, in which a value's meaning is its line index.
 * formatSettings writes one value per line in the order of Line, and readSettings takes the values
 * back from the same indexes, so the two must change together. Port indexes go through the
 * accessors the MIDI layer installs in portIndexes and stay in localPorts until it has installed
 * them. The line-33 number lives only here between a read and a write. ReadWriteIni connects both
 * directions to the disk through WholeFile.
 */
#include "core/files/settings_file.h"

#include <array>
#include <charconv>
#include <filesystem>

#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/module_new.h"
#include "core/state/prog_lib_module.h"
#include "core/state/program_state.h"

namespace SettingsFile {
namespace {

int reserved33 = 0;
std::array<int, 3> localPorts{};

// The callback handed to ProgramState::Registration clears the line-33 number, the local port
// copies and any installed port accessors.
ProgramState::Registration reg{[] {
  reserved33 = 0;
  localPorts.fill(0);
  portIndexes() = PortIndexes{};
}};

constexpr int DefaultVelocity = 100;
// A stored port value outside 0..64 is read as -1.
constexpr int HighestPortIndex = 64;  // the port lists hold at most 65 names

int portValue(Port port) {
  auto& access = portIndexes();
  return access.get ? access.get(port) : localPorts[static_cast<size_t>(port)];
}

void setPortValue(Port port, int value) {
  auto& access = portIndexes();
  if (access.set)
    access.set(port, value);
  else
    localPorts[static_cast<size_t>(port)] = value;
}

int at(Line line) { return static_cast<int>(line); }

}  // namespace

PortIndexes& portIndexes() {
  static PortIndexes access;
  return access;
}

int reservedNumber() { return reserved33; }

std::vector<std::string> splitLines(std::span<const uint8_t> text, size_t limit) {
  std::vector<std::string> lines;
  std::string current;
  // The limit is checked on every character, so reading stops once limit lines are collected; CR
  // LF counts as one line end, and blank lines in the middle are kept, so "a\n\nb" gives a, an
  // empty line, b.
  for (size_t i = 0; i < text.size() && lines.size() < limit; ++i) {
    const char c = static_cast<char>(text[i]);
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current.push_back(c);
    }
  }
  // Only a non-empty tail without a line end becomes a line, which is why "a\n" gives one line.
  if (!current.empty() && lines.size() < limit) lines.push_back(std::move(current));
  return lines;
}

std::optional<int32_t> leadingNumber(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  // from_chars accepts a minus sign but not a plus, so the plus is skipped here: " +42x" gives 42,
  // and a value past the int32 range gives nothing.
  if (i < line.size() && line[i] == '+') ++i;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(line.data() + i, line.data() + line.size(), value);
  if (error != std::errc() || end == line.data() + i) return std::nullopt;
  return value;
}

std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return out;
}

std::string formatSettings() {
  const std::string nl = "\n";
  std::string out;
  auto line = [&](std::string_view text) {
    out += oneLine(text);
    out += nl;
  };
  // Each value passes through oneLine, so a line break inside a value cannot push the later values
  // onto other lines; every line ends in a newline.
  line(Declarations::sss[0]);
  line(Declarations::sss[1]);
  line(std::to_string(portValue(Port::In)));
  line(std::to_string(portValue(Port::Out)));
  line(std::to_string(portValue(Port::Kbd)));
  for (int c = 0; c < PROG_Lib_Module::CategoryCount; ++c) line(PROG_Lib_Module::CatLabel[static_cast<size_t>(c)]);
  line(std::to_string(Key_Piano_Module::MIDI_CH));
  line(Declaration_Module::CubasePatchFileName);
  line(Declaration_Module::CakePatchFileName);
  line(std::to_string(Key_Piano_Module::MIDIVolume));
  line(std::to_string(reserved33));
  for (int i = 34; i <= 47; ++i) line("");
  line(Declarations::sss[48]);
  line(std::to_string(ModuleNew::DORUZ_MODEL));
  return out;
}

namespace {

void readSettings(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size() && i < Declarations::sss.size(); ++i) Declarations::sss[i] = lines[i];
  const auto has = [&](int line) { return static_cast<size_t>(line) < lines.size(); };
  const auto number = [&](int line) { return leadingNumber(lines[static_cast<size_t>(line)]); };

  constexpr std::array<std::pair<Line, Port>, 3> ports{
      {{Line::InPort, Port::In}, {Line::OutPort, Port::Out}, {Line::KbdPort, Port::Kbd}}};
  // A missing line keeps the current value; a present line that is not a number in 0..64 stores
  // -1, so "70" and "abc" both give -1.
  for (const auto& [line, port] : ports) {
    if (!has(at(line))) continue;
    const int value = number(at(line)).value_or(-1);
    setPortValue(port, value >= 0 && value <= HighestPortIndex ? value : -1);
  }
  for (int c = 0; c < PROG_Lib_Module::CategoryCount; ++c) {
    const int line = at(Line::FirstCategory) + c;
    if (has(line)) PROG_Lib_Module::CatLabel[static_cast<size_t>(c)] = oneLine(lines[static_cast<size_t>(line)]);
  }
  if (has(at(Line::Channel))) {
    const int ch = number(at(Line::Channel)).value_or(0);
    // A channel outside 0..15 becomes 0; likewise a velocity of "0" or "200" becomes 100 below.
    Key_Piano_Module::MIDI_CH = ch >= 0 && ch <= 15 ? ch : 0;
  }
  if (has(at(Line::CubasePath))) Declaration_Module::CubasePatchFileName = lines[static_cast<size_t>(at(Line::CubasePath))];
  if (has(at(Line::CakePath))) Declaration_Module::CakePatchFileName = lines[static_cast<size_t>(at(Line::CakePath))];
  if (has(at(Line::Velocity))) {
    const int v = number(at(Line::Velocity)).value_or(0);
    Key_Piano_Module::MIDIVolume = v >= 1 && v <= 127 ? v : DefaultVelocity;
  }
  if (has(at(Line::Reserved))) reserved33 = number(at(Line::Reserved)).value_or(0);
  if (has(at(Line::Model))) ModuleNew::DORUZ_MODEL = number(at(Line::Model)).value_or(0);
}

}  // namespace

void readSettingsText(std::span<const uint8_t> text) { readSettings(splitLines(text, BufferLines)); }

}  // namespace SettingsFile

namespace SettingsFile {

FileWriteResult ReadWriteIni(std::string_view mode) {
  const std::string path = Declarations::App_App_Path + SettingsFile::FileName;
  if (mode == "R") {
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, counts as success and changes
    // nothing.
    if (!std::filesystem::exists(path, ec)) return {true, {}};
    const auto read = WholeFile::read(path);
    if (!read.ok) return {false, read.message + " The settings were not read; the program starts with its own."};
    SettingsFile::readSettingsText(read.data);
    return {true, {}};
  }
  if (mode == "W") return WholeFile::writeText(path, SettingsFile::formatSettings());
  // A mode other than "R" or "W" does nothing and reports success.
  return {true, {}};
}

}  // namespace SettingsFile
