/*
 * Checks an update file as back-to-back system-exclusive messages, recording each one's offset and
 * length, and works out how long the instrument needs afterwards. checkFile's spans feed
 * firstTooLong, which measures them against an output's limit; waitSeconds and remainingWaitMs
 * turn the byte count into that wait.
 */
#include "core/update/os_update.h"

#include <cstdio>

namespace OsUpdate {
namespace {

std::string hexByte(uint8_t b) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", b);
  return text;
}

// Byte positions as a user counts them, from 1.
std::string position(size_t offset) { return std::to_string(offset + 1); }

}  // namespace

std::string sizeError(std::uintmax_t byteCount) {
  if (byteCount <= LargestFile) return {};
  return "it is " + std::to_string(byteCount) + " bytes long, far more than any operating-system update (at most " +
         std::to_string(LargestFile) + " bytes)";
}

FileCheck checkFile(std::span<const uint8_t> bytes) {
  FileCheck result;
  // Empty and oversize files are refused before any byte is scanned.
  if (bytes.empty()) {
    result.error = "the file is empty";
    return result;
  }
  if (std::string tooLarge = sizeError(bytes.size()); !tooLarge.empty()) {
    result.error = std::move(tooLarge);
    return result;
  }
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != 0xF0) {
      result.error = "byte " + position(i) + " (" + hexByte(bytes[i]) +
                     ") lies outside a system-exclusive message, where F0 must begin the next one";
      break;
    }
    const size_t start = i++;
    while (i < bytes.size() && bytes[i] < 0x80) ++i;
    // Data bytes below 80 were skipped; reaching the end means no F7 came.
    if (i == bytes.size()) {
      result.error = "the message that starts at byte " + position(start) + " has no end (F7): the file is cut short";
      break;
    }
    // Any other status byte inside a message, F0 included, refuses the file.
    if (bytes[i] != 0xF7) {
      result.error = "the message that starts at byte " + position(start) + " holds the byte " + hexByte(bytes[i]) +
                     " at byte " + position(i) + ", which no system-exclusive message may hold";
      break;
    }
    // An update carries data; millions of empty messages would only hold the instrument up.
    if (i == start + 1) {
      result.error = "the message that starts at byte " + position(start) + " is empty (F0 F7 with nothing between)";
      break;
    }
    // Step past F7 so the span covers F0 to F7: F0 01 F7 at offset 0 gives length 3.
    ++i;
    result.messages.push_back({start, i - start});
  }
  // A refused file yields no spans, not even those found before the error.
  if (!result.ok()) result.messages.clear();
  return result;
}

std::string firstTooLong(std::span<const MessageSpan> messages, size_t limit) {
  for (size_t k = 0; k < messages.size(); ++k) {
    if (messages[k].length <= limit) continue;
    return "message " + std::to_string(k + 1) + " of " + std::to_string(messages.size()) + ", from byte " +
           position(messages[k].offset) + ", is " + std::to_string(messages[k].length) +
           " bytes long, and the MIDI output in use carries at most " + std::to_string(limit) +
           " bytes in one message";
  }
  return {};
}

int64_t waitSeconds(size_t byteCount) {
  // 0.352 ms a byte, in whole microseconds so that no rounding of a real
  // number decides a whole second
  return static_cast<int64_t>(byteCount) * 352 / 1'000'000;
}

int64_t remainingWaitMs(size_t byteCount, int64_t elapsedMs) {
  const int64_t wait = waitSeconds(byteCount);
  // Elapsed time counts in whole seconds too, and a negative one as none: with a 35 s wait and
  // 12500 ms elapsed, 12 s have passed and 23000 ms remain.
  const int64_t elapsed = elapsedMs < 0 ? 0 : elapsedMs / 1000;
  return elapsed < wait ? (wait - elapsed) * 1000 : 0;
}

}  // namespace OsUpdate
