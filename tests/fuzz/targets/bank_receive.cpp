// A bank receive fed by whatever the instrument's input brings: program
// dumps of any bank and slot, damaged dumps, silence, retry answers. The
// receive only ever asks for slots of the bank table, never asks once it has
// finished, and every slot it filled holds a whole program.
#include <optional>

#include "core/state/declaration_module.h"
#include "core/state/module_new.h"
#include "core/transfer/bank_receive.h"
#include "fuzz_setup.h"
#include "fuzz_target.h"
#include "midi/midi_hooks.h"
#include "midi/receive_dispatcher.h"
#include "midi/ziz_midi_module.h"

namespace {

namespace K = BankTransferKind;

int64_t clockMs = 0;
std::optional<BankReceive> receive;

// What the transfer window wires: while the receive runs, only the dump it
// waits for goes into the bank table, and it moves the receive on.
void prepare() {
  FuzzSetup::startedProgram(ModuleNew::DesktopModel);
  MidiHooks& h = midiHooks();
  h.bankReceiveRunning = [] { return receive && receive->running(); };
  h.bankDumpReceived = [](int bank, int program) {
    if (receive) receive->dumpStored(bank, program);
  };
  h.dropProgramDump = [](int, int bank, int program) {
    return receive && receive->running() && !receive->awaits(bank, program);
  };
}

}  // namespace

// Byte 0: the kind; byte 1: the pacing; then, packet after packet, one byte
// for the packet's length, the time that passes after it and the answer to
// a retry question, followed by the packet.
CORVANTA_FUZZ_TARGET(bank_receive, prepare) {
  FuzzTargets::Input in(input);
  constexpr int kinds[] = {K::BankA, K::BankB, K::BankC, K::AllBanks, K::None, 5};
  const int kind = kinds[in.byte() % std::size(kinds)];
  bool asked = false;
  bool finished = false;
  std::optional<int64_t> wake;
  BankReceive::Output out;
  out.request = [&](int bank, int program) {
    FUZZ_CHECK(!finished);
    FUZZ_CHECK(bank >= 0 && bank <= 2 && program >= 0 && program < BankReceive::ProgramsPerBank);
    ZIZ_MIDI_Module::Dump_Reqest(ZIZ_MIDI_Module::CmdProgramRequest, bank, program);
  };
  out.progress = [](int value) { FUZZ_CHECK(value >= 0 && value <= BankReceive::ProgramsPerBank); };
  out.askRetry = [&] { asked = true; };
  out.finished = [&] {
    FUZZ_CHECK(!finished);
    finished = true;
  };
  out.wakeAt = [&](std::optional<int64_t> at) { wake = at; };
  clockMs = 0;
  receive.emplace(std::move(out), [] { return clockMs; });
  receive->setPacing(Transfer::pacingMs(in.byte() % 101));
  receive->start(kind);
  FUZZ_CHECK(receive->running() == K::valid(kind));

  while (!in.empty()) {
    const uint8_t control = in.byte();
    MIDI_Module::SysexFilter(in.take(1 + control % 64));
    clockMs += (control >> 6) * 700;
    if (wake && *wake <= clockMs) receive->advance();
    if (asked) {
      asked = false;
      receive->answerRetry(control % 3);
    }
  }
  if (receive->state() == BankReceive::State::Done) FUZZ_CHECK(finished && !receive->running());
  receive->close();
  FUZZ_CHECK(!receive->running());
  for (int b = 0; b < 3; ++b)
    for (const auto& slot : Declaration_Module::EVL_PROG[static_cast<size_t>(b)]) FUZZ_CHECK(slot && slot->isComplete());
  receive.reset();
  FuzzSetup::afterInput();
}
