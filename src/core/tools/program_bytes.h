#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/program/doruz_program.h"

// What breeding and morphing share: a program as a plain block of 256 bytes,
// the bytes that always stay with the first program, and the clamp of a
// computed byte into its limits.
namespace SoundDesign {

inline constexpr int ProgramSize = 256;
using ProgramBytes = std::array<uint8_t, ProgramSize>;

// Category and the bytes around it that a new sound must not take from the
// second program: kept from the mother or the base, whatever the user chose.
inline constexpr std::array<int, 5> ProtectedProgramBytes{100, 101, 117, 118, 119};

// Lowered to max first, then raised to min, so min wins where a table
// disagrees with itself.
constexpr int clampToLimits(int value, int min, int max) {
  if (value > max) value = max;
  if (value < min) value = min;
  return value;
}

// The 256 bytes of a record, or nothing for a missing or short record.
std::optional<ProgramBytes> bytesOf(const Doruz_program* program);
// A new record holding the bytes.
ProgramRef programOf(const ProgramBytes& bytes);

}  // namespace SoundDesign
