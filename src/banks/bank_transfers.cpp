#include "banks/bank_transfers.h"

#include <chrono>

#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_format.h"
#include "core/transfer/late_answers.h"
#include "midi/midi_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"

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

// What ended receives left unanswered.
LateAnswers& lateAnswers() {
  static LateAnswers l;
  return l;
}

ProgramState::Registration reg{[] {
  lateAnswers().clear();  // numbers keep counting: a report may still come for an old one
  customClock() = nullptr;
}};

// The receive's own no-answer time: the instrument's, and what the MIDI
// system may hold the request and the answer for.
int64_t noAnswerMs() {
  const MidiBackend* backend = MIDI_Module::backend();
  return BankReceive::NoAnswerMs + (backend ? backend->carryMs() : 0);
}

bool receiving() {
  M_REC* window = M_REC::current();
  return window && window->receive().running();
}

bool transmitting() {
  M_TRN* window = M_TRN::current();
  return window && window->transmit().started();
}

// Whether a program dump names the model our requests name.
bool ofOurModel(int deviceId) {
  const auto& header = Declarations::QHEAD;
  return header.size() > 2 && header[2] == deviceId;
}

bool isLateAnswer(int deviceId, int bank, int program) {
  return ofOurModel(deviceId) && lateAnswers().take({bank, program}, MIDI_Module::runningMs(), noAnswerMs());
}

}  // namespace

void install() {
  MidiHooks& h = midiHooks();
  h.bankReceiveRunning = [] { return receiving(); };
  h.bankDumpReceived = [](int bank, int program) {
    if (!receiving()) return;
    // The running receive's own answer came: the instrument answers in
    // order, so no earlier request can be answered any more.
    lateAnswers().clear();
    M_REC::current()->receive().dumpStored(bank, program);
  };
  h.dropProgramDump = [](int deviceId, int bank, int program) {
    if (transmitting() || isLateAnswer(deviceId, bank, program)) return true;
    if (!receiving()) return false;
    // A receive takes only the answer it waits for; another device's dump
    // or a repeated answer would put a stranger into the bank or jump it on.
    return !ofOurModel(deviceId) || !M_REC::current()->receive().awaits(bank, program);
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

void outputStopped(const std::string& reason) {
  if (M_REC* w = M_REC::current()) w->outputStopped(reason);
  if (M_TRN* w = M_TRN::current()) w->transmit().outputStopped(reason);
}

void setClock(Transfer::Clock c) { customClock() = std::move(c); }

int64_t now() { return customClock() ? customClock()() : steadyMs(); }

Transfer::Clock clock() {
  return [] { return now(); };
}

void answerMayStillCome(std::pair<int, int> slot, uint64_t message, std::optional<int64_t> goneAt) {
  const LateAnswers::Id id = lateAnswers().expect(slot, goneAt);
  if (goneAt) return;
  // Its time starts when the output lets it go; one that never goes is
  // never answered.
  MIDI_Module::outputQueue().whenSent(message, [id](bool sent) {
    if (sent) lateAnswers().goneOut(id, MIDI_Module::runningMs());
    else lateAnswers().dropped(id);
  });
}

}  // namespace BankTransfers
