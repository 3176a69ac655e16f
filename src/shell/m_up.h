#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/update/os_update.h"

class QLabel;
class QProgressBar;
class QPushButton;

// "Raw sysex dumping utility.": sends the operating-system update held in
// MIDI_Module::SYSEXSTR after "Start". One message at a time goes into the
// output queue, and the next only once the previous one has gone out to the
// MIDI system's wire, so the progress bar counts bytes that really left and a
// refused send stops the update at once. Then the window waits the time the
// instrument needs (0.352 ms a byte, in whole seconds from the start of the
// send) and 2 s more, asks the instrument who it is and closes. Nothing
// blocks the event loop; from "Start" on nothing cancels the update.
class M_UP : public QDialog {
  Q_OBJECT

 public:
  enum class State { Ready, Armed, Sending, Waiting, Settling, Closed };

  // The shared window: created hidden on first use, which runs Event_Open.
  static M_UP* shared();
  static M_UP* existing();
  ~M_UP() override;

  // Without the output taking a message for this long, the update is lost.
  static constexpr int StallMs = 10000;

  // Why the MIDI output in use cannot carry the update's messages, followed
  // by what the user can do; empty when it can. Checked before anything goes,
  // since a message that does not fit would be missing from the update.
  static std::string tooLongForOutput(std::span<const OsUpdate::MessageSpan> messages);

  // Nothing sent reaches the instrument any more (the MIDI system went away
  // or stopped running): an update being sent ends with the reason, what it
  // handed over and has not gone out is withdrawn, and the user is told in
  // one box. True when there was an update to end.
  static bool outputStopped(const std::string& reason);

  void Event_Open();
  void StartCom_Action();
  void PushButton1_Action();
  void Timer1_Action();
  void SendOS();
  void TimerW_Action();
  void TimerE_Action();
  void Watchdog_Action();

  State state() const { return state_; }
  int64_t bytesSent() const { return sent_; }
  int64_t bytesTotal() const { return static_cast<int64_t>(update_.size()); }

  QLabel* Stat = nullptr;
  QPushButton* PushButton1 = nullptr;  // "Cancel"
  QPushButton* StartCom = nullptr;     // "Start"
  QProgressBar* Progress = nullptr;
  QTimer Timer1;    // "Start" to the first byte
  QTimer TimerW;    // what is left of the instrument's time after the send
  QTimer TimerE;    // the last 2 s before the device inquiry
  QTimer Watchdog;  // a send that never leaves the queue

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  M_UP();
  static QPointer<M_UP>& instance();
  void sendNext();
  void messageLeft(size_t length, bool left);
  void sendingDone();
  // Ends the update with a message for the user.
  void stop(const std::string& message);
  void finish();

  State state_ = State::Ready;
  std::string update_;  // the bytes as loaded, kept for the whole transfer
  std::vector<OsUpdate::MessageSpan> messages_;
  size_t next_ = 0;
  int64_t sent_ = 0;
  int64_t startedMs_ = 0;
  uint64_t failuresBefore_ = 0;
  uint32_t transfer_ = 0;  // the output queue's mark of this update's messages
};
