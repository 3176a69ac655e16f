/*
 * Writes into the in-memory global store MAIN_PAR, either one value at a time or from a parsed
 * dump, and registers a reset that zeroes the whole store.
 */
#include "core/globals/global_store.h"

#include "core/state/program_state.h"
#include "core/sysex/ziz_midi_module.h"

namespace PGlobals_Module {

void storeValue(int index, int value) {
  if (index < 0 || index >= GlobalParams::StoreSize) return;
  MAIN_PAR[static_cast<size_t>(index)] = value;
}

std::string storeDump(std::span<const uint8_t> message) {
  const auto dump = ZIZ_MIDI_Module::parseGlobalDump(message);
  if (!dump) return dump.error.empty() ? std::string("not a global-parameter dump") : dump.error;
  // Copies only as many values as both the dump and the store hold, so a short dump leaves the
  // later elements as they were.
  for (size_t k = 0; k < dump.value->values.size() && k < MAIN_PAR.size(); ++k) MAIN_PAR[k] = dump.value->values[k];
  return {};
}

}  // namespace PGlobals_Module

namespace {
ProgramState::Registration storeReset{[] { PGlobals_Module::MAIN_PAR.fill(0); }};
}  // namespace
