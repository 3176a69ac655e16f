/*
 * Holds what the receive and transmit dialogs share. The constructor lays out the controls and
 * ties a TransferTimer to advanceTransfer. Start sets the receive flag and calls startTransfer.
 * Every close path leads into Event_Close, which runs endTransfer only once. Subclasses supply the
 * four transfer steps, and wakeAt, showStatus, showProgress and refuseStart are there for them to
 * use.
 */
#include "banks/transfer_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "banks/transfer_window_layout.h"
#include "base/fit_font.h"
#include "base/problem_report.h"
#include "core/state/program_module.h"
#include "core/transfer/bank_transfer_kind.h"
#include "midi/midi_module.h"

namespace L = TransferWindowLayout;

// The timer's action is advanceTransfer, so each deadline set through wakeAt drives the next step.
TransferWindow::TransferWindow(const Build& b, int& pacingValue)
    : pacingValue_(pacingValue), headingText_(b.headingText), timer_([this] { advanceTransfer(); }) {
  setAttribute(Qt::WA_DeleteOnClose);
  L::frame(this, b.title, b.size.width(), b.size.height());
  StartCom = L::button(this, "Start", b.start.x(), b.start.y());
  StartCom->setDefault(true);
  Stat = L::text(this, b.status);
  Stat->clear();  // nothing to report before Start; a lone ":" there looks like a fault
  statusFont_ = Stat->font();
  pacingLabel_ = L::text(this, b.pacingLabel);
  PBar = L::bar(this, b.bar);
  PushButton1 = L::button(this, "Close", b.close.x(), b.close.y());
  pacingSlider_ = L::slider(this, b.slider, b.sliderMinimum, 100, b.sliderPageStep);
  Stat->raise();  // its line may touch the bar's lower edge
  SType = L::heading(this, b.heading);
  connect(StartCom, &QPushButton::clicked, this, &TransferWindow::StartCom_Action);
  connect(PushButton1, &QPushButton::clicked, this, &TransferWindow::PushButton1_Action);
}

bool TransferWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QDialog::event(e);
}

void TransferWindow::Event_Activate() {
  // Pacing is raised to at least 1 first. This happens even when no valid transfer kind is set and
  // the rest is skipped.
  if (pacingValue_ < 1) pacingValue_ = 1;
  if (!BankTransferKind::valid(MIDI_Module::Receive_TYPE)) return;
  SType->setText(QString::fromLatin1(headingText_));
  pacingSlider_->setValue(pacingValue_);
  pacingChanged(pacingSlider_->value());
}

void TransferWindow::pacingChanged(int value) {
  if (!BankTransferKind::valid(MIDI_Module::Receive_TYPE)) return;
  pacingValue_ = value;
  // The label shows ten times the slider value, so a value of 5 reads "50 mS".
  pacingLabel_->setText(QString::number(10 * value) + " mS");
  setPacing(Transfer::pacingMs(value));
}

void TransferWindow::showStatus(const std::string& text) {
  const QString shown = QString::fromStdString(text);
  // The font is fitted from the designed font each time, so a short status after a long one
  // returns to full size.
  Stat->setFont(ShellText::fittedFont(statusFont_, {shown}, Stat->contentsRect().width()));
  Stat->setText(shown);
}

void TransferWindow::showProgress(int value, int maximum) {
  PBar->setMaximum(maximum);
  PBar->setValue(value);
  // The bar skips steps narrower than its chunk, and the status line's
  // repaints over its lower edge count as painted: draw every step.
  PBar->update();
}

void TransferWindow::refuseStart(const std::string& reason, const std::string& nothingMoved) {
  showStatus(Transfer::stoppedStatus(reason));
  // The bar keeps its maximum and drops to zero.
  showProgress(0, PBar->maximum());
  ProblemReport::show(reason + " " + nothingMoved);
}

void TransferWindow::StartCom_Action() {
  // The receive flag is raised before startTransfer runs, so the subclass sees it set.
  Program_Module::Receive_ON = true;
  startTransfer();
}

void TransferWindow::PushButton1_Action() { close(); }

void TransferWindow::Event_Close() {
  // closeEvent and done both call this. closed_ makes the second call, and any later one, return
  // at once.
  if (closed_) return;
  closed_ = true;
  // The timer stops first, so no advanceTransfer can run after the transfer has ended.
  timer_.wakeAt(std::nullopt);
  Program_Module::Receive_ON = false;
  MIDI_Module::Receive_TYPE = BankTransferKind::None;
  endTransfer();
}

void TransferWindow::closeEvent(QCloseEvent* e) {
  Event_Close();
  QDialog::closeEvent(e);
}

// Escape closes a dialog without a close event.
void TransferWindow::done(int result) {
  Event_Close();
  QDialog::done(result);
}
