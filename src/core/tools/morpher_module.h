#pragma once

#include <array>
#include <vector>

#include "core/program/doruz_program.h"

// The Morpher's data for the run (saved in no file): the base, the ready
// steps, the option flags and the controller choice.
namespace MorpherModule {

inline ProgramRef MRH;                          // the base: a copy of the edit buffer taken by "Get"
inline std::vector<ProgramRef> Morphers(128);   // entry s (0..100) holds the step of s percent
inline std::array<int, 11> UseCurMph{};         // option flags by option box, each 0 or 1
inline int Morph_Cnt = 0;                       // the chosen controller number
inline int Morph_CHn = 0;                       // the chosen channel index

}  // namespace MorpherModule
