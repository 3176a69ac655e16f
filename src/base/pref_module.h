#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/files/whole_file.h"

// The editor-control preferences and their file "vizodo.ini": six text lines
// (kept colour entries) followed by 21 integers, one a line.
namespace Pref_Module {

inline constexpr const char* FileName = "vizodo.ini";
inline constexpr int PrefWheelDir = 0;    // +1: scrolling down increases values; -1: scrolling up does
inline constexpr int PrefKnobMode = 1;    // 0 circular, 1 linear vertical, 2 linear both ways
inline constexpr int PrefSeqControl = 2;  // 0 MIDI song start/stop, 1 system-exclusive commands

inline std::array<int, 21> Pref_Control{};
inline std::array<std::string, 21> PrefColor{};

// "R" reads the file (a missing file changes nothing; a missing or unusable
// value gets a working default), "W" rewrites it; any other mode does nothing.
FileWriteResult ReadWritePref(std::string_view mode);
// The file's text into the preferences, as "R" takes it, and the text "W" writes.
void readPrefText(std::span<const uint8_t> text);
std::string formatPref();

}  // namespace Pref_Module
