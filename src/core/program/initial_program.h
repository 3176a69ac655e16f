#pragma once

#include "core/program/doruz_program.h"

namespace InitialProgram {

// The model's built-in initial program: bytes 5..297 of its text resource,
// unpacked. Empty for a model without one or a resource that is too short.
Bytes unpacked(int model);

}  // namespace InitialProgram
