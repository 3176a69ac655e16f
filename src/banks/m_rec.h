#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "banks/transfer_timer.h"
#include "core/transfer/bank_receive.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// The window "Receive": fetches bank A, B, C or all three from the
// instrument into the bank table, one program at a time (BankReceive does
// the stepping). The caller sets MIDI_Module::Receive_TYPE and shows it;
// nothing is asked until Start. Closing it ends the receive: nothing more is
// asked, and what already came stays.
class M_REC : public QDialog {
  Q_OBJECT

 public:
  // The shared window, created and shown on first use.
  static M_REC* instance();
  // The window while it is open (not after it closed), without creating it.
  static M_REC* current();

  void Event_Activate();
  // Ends the receive: nothing more is asked, the transfer flag is cleared
  // and the kind goes back to 0; what came stays.
  void Event_Close();
  void StartCom_Action();
  void PushButton1_Action();
  void HScroll1_ValueChanged(int value);

  BankReceive& receive() { return *receive_; }

  // Controls, by their names.
  QPushButton* StartCom = nullptr;
  QLabel* Stat = nullptr;
  QLabel* SSPanel1 = nullptr;
  QProgressBar* PBar = nullptr;
  QPushButton* PushButton1 = nullptr;
  QSlider* HScroll1 = nullptr;
  QLabel* SType = nullptr;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;

 private:
  M_REC();
  static QPointer<M_REC>& shared();
  void askAgain();

  std::unique_ptr<BankReceive> receive_;
  TransferTimer timer_;
  bool asking_ = false;
  bool closed_ = false;
};
