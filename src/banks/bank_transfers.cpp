#include "banks/bank_transfers.h"

#include <chrono>

#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_format.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"

namespace BankTransfers {
namespace {

Transfer::Clock& customClock() {
  static Transfer::Clock c;
  return c;
}

int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The request a closed receive left unanswered: its answer may still be on
// its way, and must not land in the edit buffer as if the user had asked.
struct LateAnswer {
  bool expected = false;
  int bank = 0;
  int program = 0;
  int64_t lastHeard = 0;
};

LateAnswer& late() {
  static LateAnswer l;
  return l;
}

ProgramState::Registration reg{[] {
  late() = {};
  customClock() = nullptr;
}};

bool receiving() {
  M_REC* window = M_REC::current();
  return window && window->receive().running();
}

bool transmitting() {
  M_TRN* window = M_TRN::current();
  return window && window->transmit().started();
}

bool isLateAnswer(int bank, int program) {
  LateAnswer& l = late();
  if (!l.expected) return false;
  // Measured like the receive's own no-answer time: from the last sign of
  // the instrument answering.
  if (now() - l.lastHeard > BankReceive::NoAnswerMs) {
    l.expected = false;
    return false;
  }
  if (bank != l.bank || program != l.program) return false;
  l.expected = false;
  return true;
}

}  // namespace

void install() {
  MidiHooks& h = midiHooks();
  h.bankReceiveRunning = [] { return receiving(); };
  h.bankDumpReceived = [](int bank, int program) {
    if (receiving()) M_REC::current()->receive().dumpStored(bank, program);
  };
  h.dropProgramDump = [](int bank, int program) {
    return transmitting() || isLateAnswer(bank, program) ||
           (receiving() && M_REC::current()->receive().answersEarlierStart(bank, program));
  };
  h.sysexArriving = [] {
    if (receiving()) M_REC::current()->receive().sysexArriving();
    if (late().expected) late().lastHeard = now();
  };
}

void showReceive(int kind) {
  MIDI_Module::Receive_TYPE = kind;
  M_REC::instance()->raise();
}

void transmitBanks(int kind) {
  if (kind == BankTransferKind::AllBanks) {
    ZIZ_Format::Format_Program_Bank(0, true);
    ZIZ_Format::Format_Program_Bank(1, false);
    ZIZ_Format::Format_Program_Bank(2, false);
  } else {
    ZIZ_Format::Format_Program_Bank(BankTransferKind::firstBank(kind), true);
  }
  showTransmit(kind);
}

void showTransmit(int kind) {
  MIDI_Module::Receive_TYPE = kind;
  M_TRN::instance()->raise();
}

void setClock(Transfer::Clock c) { customClock() = std::move(c); }

int64_t now() { return customClock() ? customClock()() : steadyMs(); }

Transfer::Clock clock() {
  return [] { return now(); };
}

void receiveClosed(std::optional<std::pair<int, int>> unanswered, int64_t lastHeard) {
  late() = unanswered ? LateAnswer{true, unanswered->first, unanswered->second, lastHeard} : LateAnswer{};
}

}  // namespace BankTransfers
