#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "banks/transfer_window.h"
#include "core/transfer/bank_receive.h"

// The window "Receive": fetches bank A, B, C or all three from the
// instrument into the bank table, one program at a time (BankReceive does
// the stepping). The caller sets MIDI_Module::Receive_TYPE and shows it;
// nothing is asked until Start. Closing it ends the receive: nothing more is
// asked, and what already came stays.
class M_REC : public TransferWindow {
  Q_OBJECT

 public:
  // The shared window, created and shown on first use.
  static M_REC* instance();
  // The window while it is open (not after it closed), without creating it.
  static M_REC* current();

  void HScroll1_ValueChanged(int value) { pacingChanged(value); }
  BankReceive& receive() { return *receive_; }
  // Nothing sent reaches the instrument any more: the receive ends, and its
  // request, if it had gone out, may still be answered.
  void outputStopped(const std::string& reason);

  QLabel* SSPanel1 = nullptr;  // the pacing delay
  QSlider* HScroll1 = nullptr;

 protected:
  void startTransfer() override;
  void advanceTransfer() override { receive_->advance(); }
  void setPacing(int ms) override { receive_->setPacing(ms); }
  void endTransfer() override;

 private:
  M_REC();
  static QPointer<M_REC>& shared();
  void askAgain();
  // Closes the retry question if it is open.
  void closeQuestion();
  // The output's report on request `number` (BankReceive::requestNumber).
  void requestLeft(uint64_t number, bool sent);
  // The receive ended with its request unanswered: its answer may still
  // come, and must land nowhere. Once for each request.
  void leaveUnanswered();

  std::unique_ptr<BankReceive> receive_;
  bool asking_ = false;
  uint32_t transfer_ = 0;  // the output queue's mark of this receive's requests
  // The last request sent, as the output reported it.
  struct Request {
    uint64_t message = 0;          // the output queue's number
    std::optional<int64_t> goneAt;  // on the running clock, once it went out
    bool dropped = false;          // it never went
    bool left = false;             // handed on as a late answer
  };
  Request request_;
};
