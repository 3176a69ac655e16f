// Every parser of the instrument's messages: a message is either refused
// with a reason or gives values that build the same message again.
#include "core/state/declarations.h"
#include "core/sysex/ziz_midi_module.h"
#include "fuzz_target.h"

namespace Z = ZIZ_MIDI_Module;

namespace {

bool framed(std::span<const uint8_t> m) { return m.size() >= 2 && m.front() == 0xF0 && m.back() == 0xF7; }

template <class T>
void checkRefusal(const Z::ParseResult<T>& result) {
  FUZZ_CHECK(result.value.has_value() == result.error.empty());
}

}  // namespace

CORVANTA_FUZZ_TARGET(sysex_parsers, nullptr) {
  const auto program = Z::parseProgramDump(input);
  checkRefusal(program);
  if (program) {
    FUZZ_CHECK(framed(input) && input.size() == Z::ProgramDumpSize);
    FUZZ_CHECK(program.value->data.size() == 256);
    Declarations::QHEAD = Z::headerFor(program.value->deviceId);
    const auto again = Z::parseProgramDump(Z::ProgramDumpMessage(program.value->data, program.value->bank,
                                                                 program.value->slot));
    FUZZ_CHECK(again && again.value->data == program.value->data);
    FUZZ_CHECK(again.value->bank == program.value->bank && again.value->slot == program.value->slot);
    FUZZ_CHECK(again.value->deviceId == program.value->deviceId);
  }

  const auto edit = Z::parseEditBufferDump(input);
  checkRefusal(edit);
  if (edit) {
    FUZZ_CHECK(framed(input) && input.size() == Z::EditBufferDumpSize);
    FUZZ_CHECK(edit.value->data.size() == 256);
    Declarations::QHEAD = Z::headerFor(edit.value->deviceId);
    const auto again = Z::parseEditBufferDump(Z::EditBufferDumpMessage(edit.value->data));
    FUZZ_CHECK(again && again.value->data == edit.value->data && again.value->deviceId == edit.value->deviceId);
  }
  FUZZ_CHECK(!(program && edit));  // no message is both

  const auto globals = Z::parseGlobalDump(input);
  checkRefusal(globals);
  if (globals) {
    FUZZ_CHECK(framed(input) && input.size() >= Z::GlobalDumpSize);
    FUZZ_CHECK(globals.value->values.size() == Z::GlobalValueCount);
  }

  const auto identity = Z::parseIdentityReply(input);
  checkRefusal(identity);
  if (identity) FUZZ_CHECK(framed(input));
}
