#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "banks/transfer_timer.h"
#include "core/transfer/bank_transmit.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// The window "Transmit": sends the dumps of the bank transmit queue
// (ZIZ_Format::Q_BANK_Q) to the instrument, each after the one before has
// left and the pacing delay has passed (BankTransmit does the stepping). The
// caller fills the queue, sets MIDI_Module::Receive_TYPE and shows it;
// nothing is sent until Start. Closing it stops after the dump on its way.
class M_TRN : public QDialog {
  Q_OBJECT

 public:
  // The shared window, created and shown on first use.
  static M_TRN* instance();
  // The window while it is open (not after it closed), without creating it.
  static M_TRN* current();

  void Event_Activate();
  // Ends the transmit: nothing more is sent, the transfer flag is cleared and
  // the kind goes back to 0. The queue keeps its dumps.
  void Event_Close();
  void StartCom_Action();
  void PushButton1_Action();
  void HSms_ValueChanged(int value);

  BankTransmit& transmit() { return *transmit_; }

  // Controls, by their names.
  QPushButton* StartCom = nullptr;
  QLabel* Stat = nullptr;
  QLabel* SSms = nullptr;
  QProgressBar* PBar = nullptr;
  QPushButton* PushButton1 = nullptr;
  QSlider* HSms = nullptr;
  QLabel* SType = nullptr;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;

 private:
  M_TRN();
  static QPointer<M_TRN>& shared();

  std::unique_ptr<BankTransmit> transmit_;
  TransferTimer timer_;
  bool closed_ = false;
};
