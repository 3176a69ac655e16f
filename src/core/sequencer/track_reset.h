#pragma once

#include <array>

#include "core/program/doruz_program.h"

namespace SequencerStep {

// What the "Reset" button writes into a track: all zeros when any step of the
// program's track is above 0, else every step at its highest value
// (Declaration_Module::sp_max: 127 "OFF" on track 1, 126 "RST" on 2..4).
std::array<int, 16> trackResetValues(const Doruz_program& program, int track);

}  // namespace SequencerStep
