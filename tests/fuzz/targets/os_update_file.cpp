// libFuzzer options: -max_len=20000
// An operating-system update file: either refused with a reason and nothing
// to send, or cut into whole system-exclusive messages that cover the file
// end to end, each F0, at least one data byte and data bytes only, F7.
#include <algorithm>

#include "core/update/os_update.h"
#include "fuzz_target.h"

CORVANTA_FUZZ_TARGET(os_update_file, nullptr) {
  const OsUpdate::FileCheck check = OsUpdate::checkFile(input);
  if (!check.ok()) {
    FUZZ_CHECK(check.messages.empty());
    return;
  }
  FUZZ_CHECK(!check.messages.empty());
  size_t at = 0;
  for (const auto& m : check.messages) {
    FUZZ_CHECK(m.offset == at && m.length >= 3 && m.offset + m.length <= input.size());
    const auto message = input.subspan(m.offset, m.length);
    FUZZ_CHECK(message.front() == 0xF0 && message.back() == 0xF7);
    for (size_t k = 1; k + 1 < message.size(); ++k) FUZZ_CHECK(message[k] < 0x80);
    at += m.length;
  }
  FUZZ_CHECK(at == input.size());
  // An output that carries the longest message takes the file; one byte less refuses it.
  size_t longest = 0;
  for (const auto& m : check.messages) longest = std::max(longest, m.length);
  FUZZ_CHECK(OsUpdate::firstTooLong(check.messages, longest).empty());
  FUZZ_CHECK(!OsUpdate::firstTooLong(check.messages, longest - 1).empty());
  // The wait for a file of any size is a whole number of seconds, never negative.
  FUZZ_CHECK(OsUpdate::waitSeconds(input.size()) >= 0);
  FUZZ_CHECK(OsUpdate::remainingWaitMs(input.size(), 0) >= 0);
}
