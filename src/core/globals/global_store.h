#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/globals/global_params.h"

// The program's copy of the instrument's global settings. It lives in memory
// only; each element holds the latest value known from a dump, a received
// NRPN or a change made here, as it came (what a control shows is kept
// inside its range when it is shown).
namespace PGlobals_Module {

inline std::array<int, GlobalParams::StoreSize> MAIN_PAR{};

// Stores one value; an index outside the store changes nothing.
void storeValue(int index, int value);

// Reads a received global-parameter dump, F0 through F7, into indices
// 0..16. A message that is not a whole, well-formed dump changes nothing:
// the answer then says why; it is empty when the values were stored.
std::string storeDump(std::span<const uint8_t> message);

}  // namespace PGlobals_Module
