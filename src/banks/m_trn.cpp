#include "banks/m_trn.h"

#include <QPushButton>
#include <QSlider>

#include "banks/bank_transfers.h"
#include "core/state/declaration_module.h"
#include "core/sysex/ziz_format.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"

namespace {

const TransferWindow::Build TransmitBuild = {
    "Transmit", {425, 107}, {315, 82}, {215, 82}, {15, 52, 395, 17}, {118, 81, 86, 13}, {15, 32, 395, 20},
    {7, 81, 100, 16}, {15, 4, 395, 22}, 0, 5, "Transmit Program Banks"};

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
  out.send = [](const BankTransmit::Message& dump, std::function<void()> onWire) {
    MIDI_Module::Send_sysex(true, dump);
    MIDI_Module::outputQueue().whenDrained(std::move(onWire));
  };
  out.status = [this](const std::string& text) { showStatus(text); };
  out.progress = [this](int value, int maximum) { showProgress(value, maximum); };
  out.bankList = [](int bank, int slot) { callHook(midiHooks().BankList, bank, slot); };
  out.programName = [](int bank, int slot) {
    const ProgramRef& p = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    return p ? p->Name() : std::string();
  };
  out.startEnabled = [this](bool enabled) { StartCom->setEnabled(enabled); };
  out.wakeAt = [this](std::optional<int64_t> at) { wakeAt(at); };
  transmit_ = std::make_unique<BankTransmit>(std::move(out), BankTransfers::clock());
  connect(HSms, &QSlider::valueChanged, this, &M_TRN::HSms_ValueChanged);
  Event_Activate();
}

void M_TRN::startTransfer() { transmit_->start(MIDI_Module::Receive_TYPE, ZIZ_Format::Q_BANK_Q); }
