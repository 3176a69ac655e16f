#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The instrument's operating-system update: a file of system-exclusive
// messages sent whole, one message after another, followed by a wait while
// the instrument takes it in and then a device inquiry.
namespace OsUpdate {

// One message of the file: where it starts and how many bytes, F0 to F7.
struct MessageSpan {
  size_t offset = 0;
  size_t length = 0;
};

struct FileCheck {
  std::vector<MessageSpan> messages;  // in file order; empty when refused
  std::string error;            // why the file is refused; empty when it may be sent
  bool ok() const { return error.empty(); }
};

// No update of the instrument comes near this: at the 0.352 ms a byte the
// instrument takes, 4 MiB is 25 minutes of sending, some forty times a real
// update. A larger file is refused before it is read.
inline constexpr std::uintmax_t LargestFile = 4u * 1024u * 1024u;
// Why a file of this many bytes is no update; empty when its size may be one.
std::string sizeError(std::uintmax_t byteCount);

// Accepts only bytes that are complete system-exclusive messages end to end:
// each starts with F0, ends with F7 and holds at least one data byte (below
// 80) between. Anything else (an empty file, one larger than LargestFile, a
// stray byte, a message cut short or empty, a status or real-time byte inside
// a message) is refused with the reason.
FileCheck checkFile(std::span<const uint8_t> bytes);

// Why the file cannot go to an output that carries at most `limit` bytes in
// one message: the first message longer than that, by its number, where it
// starts and its length. Empty when every message fits.
std::string firstTooLong(std::span<const MessageSpan> messages, size_t limit);

// The delays around the transfer, in milliseconds: after "Start" before the
// first byte, and after the wait before the device inquiry.
inline constexpr int ArmDelayMs = 500;
inline constexpr int SettleMs = 2000;

// The time the instrument needs for an update of n bytes: 0.352 ms a byte,
// in whole seconds (the fraction dropped).
int64_t waitSeconds(size_t byteCount);
// What is left of that wait once the transfer itself took elapsedMs, counted
// in whole seconds as the wait is: 0 when the transfer took as long or longer.
int64_t remainingWaitMs(size_t byteCount, int64_t elapsedMs);

}  // namespace OsUpdate
