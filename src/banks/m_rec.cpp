#include "banks/m_rec.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "banks/bank_transfers.h"
#include "banks/transfer_window_layout.h"
#include "core/state/declaration_module.h"
#include "core/state/program_module.h"
#include "midi/midi_module.h"
#include "midi/ziz_midi_module.h"
#include "shell/mesq.h"

namespace {
constexpr int ProgramDumpRequest = 5;
}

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

M_REC* M_REC::current() { return shared() && !shared()->closed_ ? shared().data() : nullptr; }

M_REC::M_REC() : timer_([this] { receive_->advance(); }) {
  setAttribute(Qt::WA_DeleteOnClose);
  TransferWindowLayout::frame(this, "Receive", 423, 106);
  StartCom = TransferWindowLayout::button(this, "Start", 315, 78);
  StartCom->setDefault(true);
  Stat = TransferWindowLayout::text(this, {16, 46, 390, 20});
  SSPanel1 = TransferWindowLayout::text(this, {111, 81, 86, 13});
  PBar = TransferWindowLayout::bar(this, {13, 28, 395, 20});
  PushButton1 = TransferWindowLayout::button(this, "Close", 217, 78);
  HScroll1 = TransferWindowLayout::slider(this, {6, 81, 100, 16}, 1, 100, 1);
  Stat->raise();  // its line touches the bar's lower edge
  SType = TransferWindowLayout::heading(this, {8, 2, 405, 20});

  BankReceive::Output out;
  out.request = [](int bank, int program) { ZIZ_MIDI_Module::Dump_Reqest(ProgramDumpRequest, bank, program); };
  out.status = [this](const std::string& text) { Stat->setText(QString::fromStdString(text)); };
  out.progress = [this](int value) {
    PBar->setValue(value);
    // The bar skips steps narrower than its chunk, and the status line's
    // repaints over its lower edge count as painted: draw every step.
    PBar->update();
  };
  // The question waits for the user in a loop of its own: ask it after the
  // transfer's step has finished, never inside it.
  out.askRetry = [this] { QTimer::singleShot(0, this, [this] { askAgain(); }); };
  out.finished = [this] { close(); };
  out.wakeAt = [this](std::optional<int64_t> at) { timer_.wakeAt(at); };
  receive_ = std::make_unique<BankReceive>(std::move(out), BankTransfers::clock());

  connect(StartCom, &QPushButton::clicked, this, &M_REC::StartCom_Action);
  connect(PushButton1, &QPushButton::clicked, this, &M_REC::PushButton1_Action);
  connect(HScroll1, &QSlider::valueChanged, this, &M_REC::HScroll1_ValueChanged);
  Event_Activate();
}

bool M_REC::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QDialog::event(e);
}

void M_REC::Event_Activate() {
  auto& pacing = Declaration_Module::TimeIntRP;
  if (pacing < 1) pacing = 1;
  if (!BankTransferKind::valid(MIDI_Module::Receive_TYPE)) return;
  SType->setText("Receive Program Banks");
  HScroll1->setValue(pacing);
  HScroll1_ValueChanged(HScroll1->value());
}

void M_REC::HScroll1_ValueChanged(int value) {
  if (!BankTransferKind::valid(MIDI_Module::Receive_TYPE)) return;
  Declaration_Module::TimeIntRP = value;
  SSPanel1->setText(QString::number(10 * value) + " mS");
  receive_->setPacing(Transfer::pacingMs(value));
}

void M_REC::StartCom_Action() {
  Program_Module::Receive_ON = true;
  PBar->setMaximum(BankReceive::ProgramsPerBank);
  receive_->start(MIDI_Module::Receive_TYPE);
}

void M_REC::PushButton1_Action() { close(); }

void M_REC::askAgain() {
  if (asking_ || receive_->state() != BankReceive::State::Asking) return;
  asking_ = true;
  QPointer<M_REC> self(this);
  ZZZZZ::MOKBox("Data not received or received incomplete - request again?");
  if (!self) return;  // the receive ended while the question was open
  asking_ = false;
  receive_->answerRetry(Declaration_Module::OKSelect);
}

void M_REC::Event_Close() {
  if (closed_) return;
  closed_ = true;
  receive_->close();
  timer_.wakeAt(std::nullopt);
  Program_Module::Receive_ON = false;
  MIDI_Module::Receive_TYPE = BankTransferKind::None;
  BankTransfers::receiveClosed(receive_->outstanding(), receive_->lastActivity());
  // The last program can come while the retry question is open: there is
  // nothing left to ask.
  if (asking_)
    if (MesQ* box = MesQ::current()) box->cmdOK_Action(0);
}

void M_REC::closeEvent(QCloseEvent* e) {
  Event_Close();
  QDialog::closeEvent(e);
}

// Escape closes a dialog without a close event.
void M_REC::done(int result) {
  Event_Close();
  QDialog::done(result);
}
