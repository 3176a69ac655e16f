// One whole system-exclusive message as it reaches the program: whatever it
// holds, the edit buffer and every bank slot stay whole programs.
#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "fuzz_setup.h"
#include "fuzz_target.h"
#include "midi/ziz_midi_module.h"

namespace {

void prepare() { FuzzSetup::startedProgram(ModuleNew::DesktopModel); }

void checkProgramsWhole() {
  FUZZ_CHECK(Declaration_Module::EVL_EDIT && Declaration_Module::EVL_EDIT->isComplete());
  for (int b = 0; b < 3; ++b)
    for (const auto& slot : Declaration_Module::EVL_PROG[static_cast<size_t>(b)])
      FUZZ_CHECK(slot && slot->isComplete());
}

}  // namespace

// The input is the message between F0 and F7, or a whole message when it
// starts with F0 (so messages cut short or without an end are tried too).
CORVANTA_FUZZ_TARGET(sysex_receive, prepare) {
  std::vector<uint8_t> message;
  if (input.empty() || input.front() != 0xF0) message.push_back(0xF0);
  message.insert(message.end(), input.begin(), input.end());
  if (input.empty() || input.front() != 0xF0) message.push_back(0xF7);
  ZIZ_MIDI_Module::MIDIExclRec(message);
  checkProgramsWhole();
  FuzzSetup::afterInput();
}
