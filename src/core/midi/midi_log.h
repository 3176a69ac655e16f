#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The lines of the MIDI log: bytes in upper-case hexadecimal without leading
// zeros, each followed by one blank ("B0 63 5 ").
namespace MidiLog {

inline constexpr std::string_view LineEnd = "\r\n";

// The first `count` bytes (all of them when there are fewer).
std::string hexDump(std::span<const uint8_t> bytes, size_t count);
std::string hexDump(std::span<const uint8_t> bytes);

// label + "(" + byte count + ") " + the dump + CR LF; the count is always the
// whole length, even when fewer bytes are shown.
std::string countedLine(std::string_view label, std::span<const uint8_t> bytes, size_t shown);

// Received blocks and sent edit-buffer dumps are both logged as "TRN (".
inline constexpr std::string_view SentLabel = "TRN ";
inline constexpr std::string_view ReceivedLabel = "REC ";

}  // namespace MidiLog
