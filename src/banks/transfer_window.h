#pragma once

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <string>

#include "banks/transfer_timer.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// What the "Receive" and "Transmit" windows share: a fixed modal dialog
// centred on the main screen with a heading, a progress bar, a status line,
// a pacing slider with its label, Close and Start; the pacing value kept
// while the program runs; and a close that ends the transfer once, by the
// close box, Close, Escape or the transfer's own end. The kind of transfer
// is MIDI_Module::Receive_TYPE, set by whoever opened the window; closing
// sets it to 0 and clears Program_Module::Receive_ON.
class TransferWindow : public QDialog {
  Q_OBJECT

 public:
  // Where the shared controls stand in one window.
  struct Build {
    const char* title;
    QSize size;
    QPoint start, close;
    QRect status, pacingLabel, bar, slider, heading;
    int sliderMinimum;
    int sliderPageStep;
    const char* headingText;
  };

  void Event_Activate();
  // Ends the transfer (once): nothing more is asked or sent, the flag and the
  // kind are cleared; what already arrived or went out stays.
  void Event_Close();
  void StartCom_Action();
  void PushButton1_Action();
  bool isClosed() const { return closed_; }
  // The status line's text, whole: one that runs past the line's end in the
  // designed font (a long reason, a wide program name) takes a smaller one.
  void showStatus(const std::string& text);

  // Controls, by their names.
  QPushButton* StartCom = nullptr;
  QLabel* Stat = nullptr;
  QProgressBar* PBar = nullptr;
  QPushButton* PushButton1 = nullptr;
  QLabel* SType = nullptr;

 protected:
  // pacingValue: where the slider's value is kept between openings.
  TransferWindow(const Build& build, int& pacingValue);

  QLabel* pacingLabel() const { return pacingLabel_; }
  QSlider* pacingSlider() const { return pacingSlider_; }
  // The slider's change: the label shows 10 v ms, the transfer waits 10 v + 1.
  void pacingChanged(int value);
  void showProgress(int value, int maximum);
  // Start refused (`reason` says why, `nothingMoved` that nothing went): the
  // status gives the reason and the bar is empty, whatever an earlier
  // transfer left there; the user is told in a message.
  void refuseStart(const std::string& reason, const std::string& nothingMoved);
  void wakeAt(std::optional<int64_t> at) { timer_.wakeAt(at); }

  virtual void startTransfer() = 0;
  virtual void advanceTransfer() = 0;
  virtual void setPacing(int ms) = 0;
  virtual void endTransfer() = 0;

  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;

 private:
  int& pacingValue_;
  const char* headingText_;
  QFont statusFont_;
  QLabel* pacingLabel_ = nullptr;
  QSlider* pacingSlider_ = nullptr;
  TransferTimer timer_;
  bool closed_ = false;
};
