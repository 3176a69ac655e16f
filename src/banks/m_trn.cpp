#include "banks/m_trn.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "banks/bank_transfers.h"
#include "banks/transfer_window_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/program_module.h"
#include "core/sysex/ziz_format.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"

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

M_TRN* M_TRN::current() { return shared() && !shared()->closed_ ? shared().data() : nullptr; }

M_TRN::M_TRN() : timer_([this] { transmit_->advance(); }) {
  setAttribute(Qt::WA_DeleteOnClose);
  TransferWindowLayout::frame(this, "Transmit", 425, 107);
  StartCom = TransferWindowLayout::button(this, "Start", 315, 82);
  StartCom->setDefault(true);
  Stat = TransferWindowLayout::text(this, {15, 52, 395, 17});
  SSms = TransferWindowLayout::text(this, {118, 81, 86, 13});
  PBar = TransferWindowLayout::bar(this, {15, 32, 395, 20});
  PushButton1 = TransferWindowLayout::button(this, "Close", 215, 82);
  HSms = TransferWindowLayout::slider(this, {7, 81, 100, 16}, 0, 100, 5);
  Stat->raise();  // its line touches the bar's lower edge
  SType = TransferWindowLayout::heading(this, {15, 4, 395, 22});

  BankTransmit::Output out;
  out.send = [](const BankTransmit::Message& dump, std::function<void()> onWire) {
    MIDI_Module::Send_sysex(true, dump);
    MIDI_Module::outputQueue().whenDrained(std::move(onWire));
  };
  out.status = [this](const std::string& text) { Stat->setText(QString::fromStdString(text)); };
  out.progress = [this](int value, int maximum) {
    PBar->setMaximum(maximum);
    PBar->setValue(value);
    PBar->update();  // see the receive window
  };
  out.bankList = [](int bank, int slot) { callHook(midiHooks().BankList, bank, slot); };
  out.programName = [](int bank, int slot) {
    const ProgramRef& p = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    return p ? p->Name() : std::string();
  };
  out.startEnabled = [this](bool enabled) { StartCom->setEnabled(enabled); };
  out.wakeAt = [this](std::optional<int64_t> at) { timer_.wakeAt(at); };
  transmit_ = std::make_unique<BankTransmit>(std::move(out), BankTransfers::clock());

  connect(StartCom, &QPushButton::clicked, this, &M_TRN::StartCom_Action);
  connect(PushButton1, &QPushButton::clicked, this, &M_TRN::PushButton1_Action);
  connect(HSms, &QSlider::valueChanged, this, &M_TRN::HSms_ValueChanged);
  Event_Activate();
}

bool M_TRN::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QDialog::event(e);
}

void M_TRN::Event_Activate() {
  auto& pacing = Declaration_Module::TimeIntTP;
  if (pacing < 1) pacing = 1;
  if (!BankTransferKind::valid(MIDI_Module::Receive_TYPE)) return;
  SType->setText("Transmit Program Banks");
  HSms->setValue(pacing);
  HSms_ValueChanged(HSms->value());
}

void M_TRN::HSms_ValueChanged(int value) {
  if (!BankTransferKind::valid(MIDI_Module::Receive_TYPE)) return;
  Declaration_Module::TimeIntTP = value;
  SSms->setText(QString::number(10 * value) + " mS");
  transmit_->setPacing(Transfer::pacingMs(value));
}

void M_TRN::StartCom_Action() {
  Program_Module::Receive_ON = true;
  transmit_->start(MIDI_Module::Receive_TYPE, ZIZ_Format::Q_BANK_Q);
}

void M_TRN::PushButton1_Action() { close(); }

void M_TRN::Event_Close() {
  if (closed_) return;
  closed_ = true;
  transmit_->close();
  timer_.wakeAt(std::nullopt);
  Program_Module::Receive_ON = false;
  MIDI_Module::Receive_TYPE = BankTransferKind::None;
}

void M_TRN::closeEvent(QCloseEvent* e) {
  Event_Close();
  QDialog::closeEvent(e);
}

// Escape closes a dialog without a close event.
void M_TRN::done(int result) {
  Event_Close();
  QDialog::done(result);
}
