#pragma once

#include <QPointer>
#include <memory>

#include "banks/transfer_window.h"
#include "core/transfer/bank_transmit.h"

// The window "Transmit": sends the dumps of the bank transmit queue
// (ZIZ_Format::Q_BANK_Q) to the instrument, the pacing delay apart, each
// counted once it has left (BankTransmit does the stepping). The caller
// fills the queue, sets MIDI_Module::Receive_TYPE and shows it; nothing is
// sent until Start. Closing it stops it: the dumps on their way are
// withdrawn.
class M_TRN : public TransferWindow {
  Q_OBJECT

 public:
  // The shared window, created and shown on first use.
  static M_TRN* instance();
  // The window while it is open (not after it closed), without creating it.
  static M_TRN* current();

  void HSms_ValueChanged(int value) { pacingChanged(value); }
  BankTransmit& transmit() { return *transmit_; }

  QLabel* SSms = nullptr;  // the pacing delay
  QSlider* HSms = nullptr;

 protected:
  void startTransfer() override;
  void advanceTransfer() override { transmit_->advance(); }
  void setPacing(int ms) override { transmit_->setPacing(ms); }
  void endTransfer() override { transmit_->close(); }

 private:
  M_TRN();
  static QPointer<M_TRN>& shared();

  std::unique_ptr<BankTransmit> transmit_;
  uint32_t transfer_ = 0;  // the output queue's mark of this transmit's dumps
};
