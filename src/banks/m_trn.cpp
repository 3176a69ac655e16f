/*
 * Builds the Transmit window: M_TRN connects a BankTransmit's outputs to the MIDI output queue,
 * the bank tables and its own controls, then starts the transmit only when an output can take it.
 * Each dump is queued under a Marking that carries this transmit's mark and pacing, and whenSent
 * later reports whether it left; refusal turns that report into a reason or an empty string. A
 * single window exists at a time through shared(), and instance makes a new one once the old one
 * has closed.
 */
#include "banks/m_trn.h"

#include <QPushButton>
#include <QSlider>

#include "banks/bank_transfers.h"
#include "base/name_text.h"
#include "base/problem_report.h"
#include "core/state/declaration_module.h"
#include "core/sysex/ziz_format.h"
#include "midi/midi_backend.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "midi/program_send.h"

namespace {

const TransferWindow::Build TransmitBuild = {
    "Transmit", {425, 107}, {315, 82}, {215, 82}, {15, 52, 395, 17}, {118, 81, 86, 13}, {15, 32, 395, 20},
    {7, 81, 100, 16}, {15, 4, 395, 22}, 0, 5, "Transmit Program Banks"};

// Zero without a backend, so the before and after counts stay equal and no refusal is read from
// them.
uint64_t outputFailures() {
  const MidiBackend* backend = MIDI_Module::backend();
  return backend ? backend->sendFailures(MidiRole::Out) : 0;
}

// Why a message did not reach the output: it was dropped from the queue
// (`left` false), or the output refused something since `failuresBefore`.
// Empty when it went out.
std::string refusal(bool left, uint64_t failuresBefore) {
  // Checked in this order: a dropped dump, then a closed output, then any send failure counted
  // since the dump was handed on; an empty reason from the backend falls back to the generic text.
  if (!left) return "the MIDI output changed before it left";
  if (!MIDI_Module::outputOpen()) return "the MIDI output closed";
  if (outputFailures() == failuresBefore) return {};
  const std::string reason = MIDI_Module::backend()->lastSendFailure(MidiRole::Out);
  return reason.empty() ? "the MIDI output refused it" : reason;
}

}  // namespace

QPointer<M_TRN>& M_TRN::shared() {
  static QPointer<M_TRN> window;
  return window;
}

M_TRN* M_TRN::instance() {
  // A window that closed is gone even before its deletion comes round.
  if (!current()) {
    shared() = new M_TRN;
    shared()->show();
  }
  return shared();
}

M_TRN* M_TRN::current() { return shared() && !shared()->isClosed() ? shared().data() : nullptr; }

M_TRN::M_TRN() : TransferWindow(TransmitBuild, Declaration_Module::TimeIntTP) {
  SSms = pacingLabel();
  HSms = pacingSlider();
  BankTransmit::Output out;
  // The failure count is read before sending, so refusal only counts failures that came after this
  // dump was queued.
  out.send = [this](const BankTransmit::Message& dump, std::function<void(bool)> onWire) {
    const uint64_t failuresBefore = outputFailures();
    OutputQueue& queue = MIDI_Module::outputQueue();
    {
      // The pacing holds on the wire too, counted from where the dump before went out.
      const OutputQueue::Marking marking(queue, {transfer_, transmit_->pacing()});
      MIDI_Module::Send_sysex(true, dump);
    }
    QPointer<M_TRN> self(this);
    // The count taken after sending is this dump's place in the queue; the QPointer guard skips
    // the report when the window was deleted meanwhile.
    queue.whenSent(queue.queuedCount(), [self, failuresBefore, onWire = std::move(onWire)](bool left) {
      if (!self) return;
      // A transmit closed meanwhile still counts a dump that left before;
      // one that has ended otherwise (stopped) has said why.
      const bool running = self->transmit_->running();
      const std::string refused = refusal(left, failuresBefore);
      // BankTransmit counts the dump only when no refusal was found.
      onWire(refused.empty());
      if (running && !refused.empty())
        ProblemReport::show("A program dump did not reach the instrument (" + refused +
                            "), so the transmit stopped there. Check the connection to the instrument, then press "
                            "Start to send again.");
    });
  };
  out.status = [this](const std::string& text) { showStatus(text); };
  out.progress = [this](int value, int maximum) { showProgress(value, maximum); };
  // Rebuilds a program from the dump bytes and hands it to ProgramSend::PUSHpr with its bank and
  // slot.
  out.sentProgram = [](int bank, int slot, const std::vector<uint8_t>& data) {
    Doruz_program sent;
    sent.SetData(data);
    ProgramSend::PUSHpr(sent, bank, slot);
  };
  out.bankList = [](int bank, int slot) { callHook(midiHooks().BankList, bank, slot); };
  // An empty slot gives an empty name.
  out.programName = [](int bank, int slot) {
    const ProgramRef& p = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    return p ? NameText::shown(p->Name()).toStdString() : std::string();
  };
  out.startEnabled = [this](bool enabled) { StartCom->setEnabled(enabled); };
  out.withdraw = [this] { MIDI_Module::outputQueue().withdraw(transfer_); };
  out.wakeAt = [this](std::optional<int64_t> at) { wakeAt(at); };
  // Every output is set before the move, and each lambda reaches the window through this, so the
  // window must outlive transmit_, which it owns.
  transmit_ = std::make_unique<BankTransmit>(std::move(out), BankTransfers::clock());
  connect(HSms, &QSlider::valueChanged, this, &M_TRN::HSms_ValueChanged);
  Event_Activate();
}

// A reason from outputTrouble comes first; only when there is none does a closed output give its
// own message. A refused start neither marks the queue nor touches the transmit.
void M_TRN::startTransfer() {
  std::string refused = MIDI_Module::outputTrouble();
  if (refused.empty() && !MIDI_Module::outputOpen())
    refused = "No MIDI output is open, so nothing can be transmitted. Choose the instrument's output in the MIDI "
              "Setup window, then press Start again.";
  if (!refused.empty()) {
    refuseStart(refused, "Nothing was sent.");
    return;
  }
  // The new mark is taken before start, so every dump of this run carries it and withdraw removes
  // only these dumps.
  transfer_ = MIDI_Module::outputQueue().beginTransfer();
  transmit_->start(MIDI_Module::Receive_TYPE, ZIZ_Format::Q_BANK_Q);
}
