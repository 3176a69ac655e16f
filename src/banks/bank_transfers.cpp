#include "banks/bank_transfers.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>

#include "banks/m_rec.h"
#include "banks/m_trn.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_format.h"
#include "midi/midi_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"

namespace BankTransfers {
namespace {

Transfer::Clock& customClock() {
  static Transfer::Clock c;
  return c;
}

constexpr int LateAnswerWatchMs = 250;

void forgetLateAnswerIfDue();

int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The request a closed or stopped receive left unanswered: its answer may
// still be on its way, and must not land in the edit buffer as if the user
// had asked.
struct LateAnswer {
  bool expected = false;
  int bank = 0;
  int program = 0;
  int64_t since = 0;  // when the request went out, or when the MIDI system stopped
  // The MIDI system stopped with the request out: its answer comes once the
  // system runs again, so the no-answer time counts from then.
  bool afterStop = false;
};

LateAnswer& late() {
  static LateAnswer l;
  return l;
}

// Forgets a late answer once it can no longer come, whether or not any dump
// comes meanwhile: the instrument may send that program of its own an hour
// later.
QTimer& lateAnswerWatch() {
  static QTimer* timer = [] {
    auto* t = new QTimer;  // lives as long as the event loop
    t->setInterval(LateAnswerWatchMs);
    QObject::connect(t, &QTimer::timeout, [] { forgetLateAnswerIfDue(); });
    return t;
  }();
  return *timer;
}

ProgramState::Registration reg{[] {
  late() = {};
  customClock() = nullptr;
  if (QCoreApplication::instance()) lateAnswerWatch().stop();
}};

// Measured like the receive's own no-answer time; after a stop, while the
// MIDI system stands still or has run again for less than that, the answer
// may still come.
void forgetLateAnswerIfDue() {
  LateAnswer& l = late();
  const MidiBackend* backend = MIDI_Module::backend();
  // The request and the answer may each wait for a cycle of the MIDI system.
  const int64_t noAnswerMs = BankReceive::NoAnswerMs + (backend ? backend->carryMs() : 0);
  if (!l.expected || now() - l.since <= noAnswerMs) return;
  if (l.afterStop && backend && backend->quiet(noAnswerMs)) return;
  l.expected = false;
  if (QCoreApplication::instance()) lateAnswerWatch().stop();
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
  forgetLateAnswerIfDue();
  LateAnswer& l = late();
  if (!l.expected || !ofOurModel(deviceId) || bank != l.bank || program != l.program) return false;
  l.expected = false;
  return true;
}

void expectLateAnswer(LateAnswer answer) {
  late() = answer;
  if (!QCoreApplication::instance()) return;
  if (answer.expected) lateAnswerWatch().start();
  else lateAnswerWatch().stop();
}

}  // namespace

void install() {
  MidiHooks& h = midiHooks();
  h.bankReceiveRunning = [] { return receiving(); };
  h.bankDumpReceived = [](int bank, int program) {
    if (receiving()) M_REC::current()->receive().dumpStored(bank, program);
  };
  h.dropProgramDump = [](int deviceId, int bank, int program) {
    if (transmitting() || isLateAnswer(deviceId, bank, program)) return true;
    if (!receiving()) return false;
    // A receive takes only the answer it waits for; another device's dump
    // or a repeated answer would put a stranger into the bank or jump it on.
    BankReceive& receive = M_REC::current()->receive();
    return !ofOurModel(deviceId) || receive.answersEarlierStart(bank, program) || !receive.awaits(bank, program);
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
  if (M_REC* w = M_REC::current()) {
    BankReceive& receive = w->receive();
    const bool running = receive.running();
    receive.outputStopped(reason);
    // The request may have reached the instrument just before the stop;
    // one withdrawn before it went out is never answered.
    if (const auto open = receive.outstanding(); running && open)
      expectLateAnswer(LateAnswer{true, open->first, open->second, now(), true});
  }
  if (M_TRN* w = M_TRN::current()) w->transmit().outputStopped(reason);
}

void setClock(Transfer::Clock c) { customClock() = std::move(c); }

int64_t now() { return customClock() ? customClock()() : steadyMs(); }

Transfer::Clock clock() {
  return [] { return now(); };
}

void receiveClosed(std::optional<std::pair<int, int>> unanswered, int64_t askedAt) {
  expectLateAnswer(unanswered ? LateAnswer{true, unanswered->first, unanswered->second, askedAt} : LateAnswer{});
}

void receiveStarted() {
  // The new receive tells the answers of its own chain from earlier ones.
  expectLateAnswer({});
}

}  // namespace BankTransfers
