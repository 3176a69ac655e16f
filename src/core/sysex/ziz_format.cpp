/*
 * Fills the bank transmit queue. Format_Program_Bank walks one bank row of the program table and
 * passes each filled slot to Format_Program_Set, which appends the dump only when it is not empty.
 */
#include "core/sysex/ziz_format.h"

#include "core/state/declaration_module.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_midi_module.h"

namespace ZIZ_Format {
namespace {
ProgramState::Registration reg{[] { Q_BANK_Q.clear(); }};
constexpr int BankCount = 3;  // A..C
}  // namespace

void Format_Program_Set(const Doruz_program& program, int bank, int slot) {
  Message dump = ZIZ_MIDI_Module::Format_Doruz_Program(program, bank, slot);
  if (!dump.empty()) Q_BANK_Q.push_back(std::move(dump));
}

void Format_Program_Bank(int bank, bool newQueue) {
  if (newQueue) Q_BANK_Q.clear();
  // This check comes after the optional clear, so a bank outside 0..2 with newQueue still leaves
  // the queue empty.
  if (bank < 0 || bank >= BankCount) return;
  const auto& row = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)];
  for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot)
    if (const ProgramRef& program = row[static_cast<size_t>(slot)]) Format_Program_Set(*program, bank, slot);
}

}  // namespace ZIZ_Format
