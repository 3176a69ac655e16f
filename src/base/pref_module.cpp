/*
 * Reads and writes the preferences file: six colour lines, then one number per control preference,
 * each on its own line. Reading keeps each control's number from the file where usable accepts it,
 * and otherwise uses a fallback. A missing file leaves the values untouched. The registration
 * clears both arrays whenever program state resets.
 */
#include "base/pref_module.h"

#include <filesystem>

#include "core/files/settings_file.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"

namespace Pref_Module {
namespace {

constexpr int ColourLines = 6;
constexpr int ReadLines = 41;

ProgramState::Registration reg{[] {
  Pref_Control.fill(0);
  PrefColor.fill("");
}};

// The value a control preference falls back to when the file lacks a usable one.
int usable(int index, std::optional<int32_t> value) {
  switch (index) {
    case PrefWheelDir:  // a step of 0 would stop the wheel altogether
      // For example, 5 gives 1, -3 gives -1, and 0 or a missing value gives 1.
      return value && *value != 0 ? (*value > 0 ? 1 : -1) : 1;
    case PrefKnobMode:  // a knob knows only these modes
      return value && *value >= 0 && *value <= 2 ? *value : 0;
    case PrefSeqControl:
      return value && (*value == 0 || *value == 1) ? *value : 0;
    default:
      return value.value_or(0);
  }
}

}  // namespace

void readPrefText(std::span<const uint8_t> text) {
  const auto lines = SettingsFile::splitLines(text, ReadLines);
  const auto line = [&](int i) -> const std::string* {
    return static_cast<size_t>(i) < lines.size() ? &lines[static_cast<size_t>(i)] : nullptr;
  };
  for (int i = 0; i < ColourLines; ++i)
    if (const auto* t = line(i)) PrefColor[static_cast<size_t>(i)] = SettingsFile::oneLine(*t);
  for (int i = 0; i < static_cast<int>(Pref_Control.size()); ++i) {
    const auto* t = line(ColourLines + i);
    auto& value = Pref_Control[static_cast<size_t>(i)];
    // When the file has no line for this control, its current value goes through usable instead,
    // so a valid value stays and an invalid one falls back.
    value = usable(i, t ? SettingsFile::leadingNumber(*t) : std::optional<int32_t>(value));
  }
}

std::string formatPref() {
  std::string out;
  for (int i = 0; i < ColourLines; ++i) out += SettingsFile::oneLine(PrefColor[static_cast<size_t>(i)]) + "\n";
  for (int value : Pref_Control) out += std::to_string(value) + "\n";
  return out;
}

FileWriteResult ReadWritePref(std::string_view mode) {
  const std::string path = Declarations::App_App_Path + FileName;
  if (mode == "R") {
    std::error_code ec;
    // A missing file is not an error: it reports success and leaves the preferences as they are.
    if (!std::filesystem::exists(path, ec)) return {true, {}};
    const auto read = WholeFile::read(path);
    if (!read.ok) return {false, read.message + " The control preferences keep their defaults."};
    readPrefText(read.data);
    return {true, {}};
  }
  if (mode == "W") return WholeFile::writeText(path, formatPref());
  // Any mode other than "R" or "W" does nothing and reports success.
  return {true, {}};
}

}  // namespace Pref_Module
