#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What a bank transfer moves (the values of MIDI_Module::Receive_TYPE):
// 1, 2, 3 = bank A, B, C alone; 7 = all three in turn; 0 once a transfer
// window has closed. Any other value names no bank: a transfer started with
// it moves nothing.
namespace BankTransferKind {

inline constexpr int None = 0;
inline constexpr int BankA = 1;
inline constexpr int BankB = 2;
inline constexpr int BankC = 3;
inline constexpr int AllBanks = 7;

inline bool valid(int kind) { return (kind >= BankA && kind <= BankC) || kind == AllBanks; }
inline int firstBank(int kind) { return kind == AllBanks ? 0 : kind - 1; }
inline int lastBank(int kind) { return kind == AllBanks ? 2 : kind - 1; }
// "A", "B", "C" for banks 0..2.
inline std::string letter(int bank) { return std::string(1, static_cast<char>('A' + bank)); }

}  // namespace BankTransferKind

namespace Transfer {

// Milliseconds on a clock that never goes back; tests set it by hand.
using Clock = std::function<int64_t()>;
// When the owner should call advance() next; nullopt when no time is due.
using WakeAt = std::function<void(std::optional<int64_t> at)>;

// The pacing sliders show 10 v ms and wait one millisecond more.
inline int pacingMs(int sliderValue) { return 10 * sliderValue + 1; }

// A reason up to its first comma or full stop, for a status line (the whole
// reason goes to the user in a message).
inline std::string firstClause(const std::string& reason) { return reason.substr(0, reason.find_first_of(",.")); }

// The status line of a transfer that the MIDI system ended: "Stopped: " and
// the reason's first clause.
inline std::string stoppedStatus(const std::string& reason) { return "Stopped: " + firstClause(reason); }

// The same for a transfer that had begun, with what it had moved: "Stopped
// after 53 of 128 programs: " and the reason's first clause.
inline std::string stoppedAfter(size_t done, size_t total, const std::string& reason) {
  return "Stopped after " + std::to_string(done) + " of " + std::to_string(total) +
         (total == 1 ? " program: " : " programs: ") + firstClause(reason);
}

}  // namespace Transfer
