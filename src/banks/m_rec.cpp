#include "banks/m_rec.h"

#include <QSlider>
#include <QTimer>

#include "banks/bank_transfers.h"
#include "base/mesq.h"
#include "core/state/declaration_module.h"
#include "midi/midi_backend.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "midi/ziz_midi_module.h"

namespace {

constexpr int ProgramDumpRequest = 5;

const TransferWindow::Build ReceiveBuild = {
    "Receive", {423, 106}, {315, 78}, {217, 78}, {16, 46, 390, 20}, {111, 81, 86, 13}, {13, 28, 395, 20},
    {6, 81, 100, 16}, {8, 2, 405, 20}, 1, 1, "Receive Program Banks"};

}  // namespace

QPointer<M_REC>& M_REC::shared() {
  static QPointer<M_REC> window;
  return window;
}

M_REC* M_REC::instance() {
  // A window that closed is gone even before its deletion comes round.
  if (!current()) {
    shared() = new M_REC;
    shared()->show();
  }
  return shared();
}

M_REC* M_REC::current() { return shared() && !shared()->isClosed() ? shared().data() : nullptr; }

M_REC::M_REC() : TransferWindow(ReceiveBuild, Declaration_Module::TimeIntRP) {
  SSPanel1 = pacingLabel();
  HScroll1 = pacingSlider();
  BankReceive::Output out;
  out.request = [this](int bank, int program) {
    OutputQueue& queue = MIDI_Module::outputQueue();
    const uint64_t queuedBefore = queue.queuedCount();
    {
      const OutputQueue::Marking marking(queue, {transfer_});
      ZIZ_MIDI_Module::Dump_Reqest(ProgramDumpRequest, bank, program);
    }
    request_ = Request{queue.queuedCount(), std::nullopt, queue.queuedCount() == queuedBefore, false};
    // Only a request that went out can be answered once the receive ended.
    QPointer<M_REC> self(this);
    queue.whenQueuedSent(queuedBefore, [self, number = receive_->requestNumber()](bool sent) {
      if (self) self->requestLeft(number, sent);
    });
  };
  out.status = [this](const std::string& text) { showStatus(text); };
  out.progress = [this](int value) { showProgress(value, BankReceive::ProgramsPerBank); };
  // The question waits for the user in a loop of its own: ask it after the
  // transfer's step has finished, never inside it.
  out.askRetry = [this] { QTimer::singleShot(0, this, [this] { askAgain(); }); };
  out.withdrawRetry = [this] { closeQuestion(); };
  out.finished = [this] { close(); };
  out.withdraw = [this] { MIDI_Module::outputQueue().withdraw(transfer_); };
  out.outputQuiet = [this] {
    const MidiBackend* backend = MIDI_Module::backend();
    return backend && backend->quiet(receive_->noAnswerMs());
  };
  out.carryMs = [] {
    const MidiBackend* backend = MIDI_Module::backend();
    return backend ? backend->carryMs() : int64_t{0};
  };
  out.awaitAnswers = [](bool on) {
    if (MidiBackend* backend = MIDI_Module::backend()) backend->awaitInput(on);
  };
  out.wakeAt = [this](std::optional<int64_t> at) { wakeAt(at); };
  receive_ = std::make_unique<BankReceive>(std::move(out), BankTransfers::clock());
  connect(HScroll1, &QSlider::valueChanged, this, &M_REC::HScroll1_ValueChanged);
  Event_Activate();
}

void M_REC::startTransfer() {
  // A request that cannot reach the instrument would leave the receive
  // waiting for an answer that never comes.
  std::string refused = MIDI_Module::outputTrouble();
  if (refused.empty() && !MIDI_Module::outputOpen())
    refused = "No MIDI output is open, so nothing can be requested from the instrument. Choose the instrument's "
              "output in the MIDI Setup window, then press Start again.";
  if (!refused.empty()) {
    refuseStart(refused, "Nothing was requested.");
    return;
  }
  // Started over: the answer to the request that is out belongs to no chain.
  leaveUnanswered();
  transfer_ = MIDI_Module::outputQueue().beginTransfer();
  receive_->start(MIDI_Module::Receive_TYPE);
}

void M_REC::outputStopped(const std::string& reason) {
  const bool running = receive_->running();
  receive_->outputStopped(reason);
  if (running) leaveUnanswered();
}

void M_REC::requestLeft(uint64_t number, bool sent) {
  if (number != receive_->requestNumber()) return;  // the report on an earlier request
  if (!sent) {
    request_.dropped = true;
    return;
  }
  request_.goneAt = MIDI_Module::runningMs();
  receive_->requestGoneOut(number);
}

void M_REC::leaveUnanswered() {
  const auto open = receive_->outstanding();
  if (!open || request_.dropped || request_.left) return;
  request_.left = true;
  BankTransfers::answerMayStillCome(*open, request_.message, request_.goneAt);
}

void M_REC::askAgain() {
  if (asking_ || receive_->state() != BankReceive::State::Asking) return;
  asking_ = true;
  QPointer<M_REC> self(this);
  // beside the window, not over it: the status says which program is missing
  QuestionBox::MOKBox("Data not received or received incomplete - request again?", this);
  if (!self) return;  // the receive ended while the question was open
  asking_ = false;
  receive_->answerRetry(Declaration_Module::OKSelect);
}

void M_REC::closeQuestion() {
  if (!asking_) return;
  // Closed without an answer: the receive has moved on, so the answer that
  // askAgain hands on is stale and changes nothing.
  if (MesQ* box = MesQ::current(); box && box->isVisible()) box->reject();
}

void M_REC::endTransfer() {
  receive_->close();
  leaveUnanswered();
  // Whatever ends the receive while the question is open, nothing is left to ask.
  closeQuestion();
}
