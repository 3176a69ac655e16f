#pragma once

#include "banks/bank_transfer_links.h"
#include "banks/program_grids.h"
#include "core/state/declaration_module.h"
#include "core/sysex/ziz_midi_module.h"
#include "midi/midi_module.h"

// The program sends the bank windows call, as plainly as the instrument's
// messages allow: built from the core's dump builders and sent through the
// one send function, so the tests see the bytes the instrument would get.
inline void installTestSenders() {
  auto& links = BankTransferLinks::hooks();
  links.writeProgram = [](const Doruz_program& program, int bank, int slot) {
    const auto dump = ZIZ_MIDI_Module::Format_Doruz_Program(program, bank, slot);
    auto copy = newProgram();
    copy->CopyFrom(program);
    Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = copy;
    Program_Module::BankList(bank, slot);
    MIDI_Module::Send_sysex(true, dump);
  };
  links.sendEditProgram = [](const Doruz_program& program) {
    program.Display(false);
    MIDI_Module::Send_sysex(true, ZIZ_MIDI_Module::Format_Doruz_Program_Edit(program));
  };
}
