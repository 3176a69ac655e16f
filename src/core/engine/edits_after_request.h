#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What the musician changed after the program asked the instrument for a
// program that lands in the edit buffer (the edit buffer itself, or a program
// picked in a bank list). The instrument answers with the values it had when
// the request reached it; every edit sent after the request reaches it later,
// in order, so the instrument then holds the answer with those edits over it.
// The editor shows exactly that: the answer, with the bytes sent since the
// request laid over it. Without this an answer that crosses a knob turn
// would put the old value back on screen while the instrument has the new.
//
// Requests are answered in the order they went out. One whose answer has not
// come within AnswerMs of going out (a silent or absent instrument) is
// forgotten, so a later answer never takes edits that reached the instrument
// before its own request. The times are on the MIDI system's running clock,
// which stands while the system stands still: a stalled system holds the
// request and its answer, and that time is no part of the answer's.
namespace EditsAfterRequest {

// What was asked for: the edit buffer, or the program in a bank slot.
struct Asked {
  enum class Kind : uint8_t { EditBuffer, Program } kind = Kind::EditBuffer;
  int bank = 0;
  int slot = 0;
  bool operator==(const Asked&) const = default;
};

using Id = uint64_t;

// Longer than any round trip the instrument needs at 5-pin speed (a request
// and a 300-byte dump take about 0.1 s).
inline constexpr int64_t AnswerMs = 1200;
// Requests remembered at most; older ones are forgotten first.
inline constexpr size_t MostRequests = 16;

// A request was handed to the output: edits sent from now on are laid over
// its answer.
Id asked(Asked what);
// The request reached the wire at `runningMs`: its answer is due within
// AnswerMs on that clock.
void goneOut(Id id, int64_t runningMs);
// The request never went (withdrawn, or dropped from the output).
void dropped(Id id);

// Bytes of the edit buffer just sent to the instrument: one parameter, or a
// whole program (an edit-buffer dump).
void sent(int index, uint8_t value);
void sentProgram(std::span<const uint8_t> program);

// An answer came at `runningMs`: the bytes to lay over it, for the oldest
// request still waiting for this answer (its kind, and a program's bank and
// slot), which is then done. nullopt when no request waits for it (the
// instrument sent it on its own). `carryMs`: how long the MIDI system may
// hold the request and the answer on their way, on top of AnswerMs.
std::optional<std::vector<std::pair<int, uint8_t>>> answered(Asked what, int64_t runningMs, int64_t carryMs = 0);

// Requests still remembered (for the tests).
size_t waiting();

}  // namespace EditsAfterRequest
