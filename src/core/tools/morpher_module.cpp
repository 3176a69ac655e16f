/*
 * Registers a reset that drops the base, refills all 128 steps with null and zeroes the options
 * and controller choice.
 */
#include "core/tools/morpher_module.h"

#include "core/state/program_state.h"

namespace {

ProgramState::Registration reg{[] {
  MorpherModule::MRH.reset();
  MorpherModule::Morphers.assign(128, nullptr);
  MorpherModule::UseCurMph.fill(0);
  MorpherModule::Morph_Cnt = MorpherModule::Morph_CHn = 0;
}};

}  // namespace
