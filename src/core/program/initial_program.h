#pragma once

#include <string_view>

#include "core/program/doruz_program.h"

namespace InitialProgram {

// The model's built-in initial program: bytes 5..297 of its text resource,
// unpacked. Empty for a model without one or a resource that is too short.
Bytes unpacked(int model);

// The same for any initial-program text: bytes 0..4 and anything after byte
// 297 are not read; a text shorter than 298 bytes gives nothing.
Bytes unpackedFrom(std::string_view text);

}  // namespace InitialProgram
