/*
 * Sends the update held in MIDI_Module::SYSEXSTR through the MIDI output queue as a state machine.
 * shared() creates the window and runs Event_Open, which checks the buffer and splits it into
 * messages, or reports the problem and closes. "Start" moves Ready to Armed, and Timer1 then leads
 * to Sending, where each message goes out only after the queue reports the previous one left.
 * Sending is followed by Waiting on TimerW, then Settling on TimerE, then Closed. stop() and
 * outputStopped() end the update, withdraw its queued messages under transfer_ and report why.
 */
#include "shell/m_up.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <span>

#include "base/problem_report.h"
#include "core/state/program_state.h"
#include "midi/midi_backend.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"

namespace {

// A size of 0 keeps the default font's size.
QFont systemFont(int pointSize) {
  QFont f;
  if (pointSize > 0) f.setPointSize(pointSize);
  return f;
}

// 1 gives "1 byte" and 0 gives "0 bytes".
std::string byteCount(int64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// The registered callback deletes any open window, which nulls the QPointer.
ProgramState::Registration reg{[] {
  if (M_UP* w = M_UP::existing()) delete w;
}};

}  // namespace

QPointer<M_UP>& M_UP::instance() {
  static QPointer<M_UP> window;
  return window;
}

// The window is not shown here, and Event_Open runs only on a new window; it may already finish
// that window when the buffer cannot be sent.
M_UP* M_UP::shared() {
  if (!instance()) {
    instance() = new M_UP;
    instance()->Event_Open();
  }
  return instance();
}

M_UP* M_UP::existing() { return instance(); }

M_UP::M_UP() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Raw sysex dumping utility.");
  // With only the title hint on a customized frame, no close button is offered; closeEvent guards
  // the other ways to close.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setModal(true);
  setFixedSize(481, 101);

  Stat = new QLabel("---", this);
  Stat->setGeometry(43, 9, 396, 20);
  Stat->setFont(systemFont(0));

  PushButton1 = new QPushButton("Cancel", this);
  PushButton1->setGeometry(277, 38, 75, 20);
  StartCom = new QPushButton("Start", this);
  StartCom->setGeometry(364, 38, 75, 20);
  for (QPushButton* b : {PushButton1, StartCom}) {
    b->setFont(systemFont(11));
    // With autoDefault off on both buttons, only Start is the default that Return presses.
    b->setAutoDefault(false);
  }
  StartCom->setDefault(true);
  connect(PushButton1, &QPushButton::clicked, this, &M_UP::PushButton1_Action);
  connect(StartCom, &QPushButton::clicked, this, &M_UP::StartCom_Action);

  Progress = new QProgressBar(this);
  Progress->setGeometry(43, 68, 396, 18);
  Progress->setTextVisible(true);

  const std::pair<QTimer*, void (M_UP::*)()> timers[] = {{&Timer1, &M_UP::Timer1_Action},
                                                         {&TimerW, &M_UP::TimerW_Action},
                                                         {&TimerE, &M_UP::TimerE_Action},
                                                         {&Watchdog, &M_UP::Watchdog_Action}};
  for (const auto& [timer, action] : timers) {
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, action);
  }
  Timer1.setInterval(OsUpdate::ArmDelayMs);
  TimerE.setInterval(OsUpdate::SettleMs);
  Watchdog.setInterval(StallMs);
}

M_UP::~M_UP() = default;

// Without a backend the result is empty, which counts as fitting; otherwise each message is
// measured against the output's maximum message length.
std::string M_UP::tooLongForOutput(std::span<const OsUpdate::MessageSpan> messages) {
  const MidiBackend* backend = MIDI_Module::backend();
  if (!backend) return {};
  const std::string why = OsUpdate::firstTooLong(messages, backend->maxMessageLength(MidiRole::Out));
  if (why.empty()) return {};
  return why + ". Nothing was sent. Send the update over a MIDI system that carries longer messages, such as ALSA "
               "(Corvanta's default) instead of JACK.";
}

void M_UP::Event_Open() {
  // The string is copied, so a later change to SYSEXSTR cannot alter what is being sent.
  update_ = MIDI_Module::SYSEXSTR;
  if (update_.empty()) {
    ProblemReport::show("Nothing loaded...");
    finish();
    return;
  }
  // The chooser sends nothing else; a buffer that is no update never leaves.
  const auto check = OsUpdate::checkFile(std::span(reinterpret_cast<const uint8_t*>(update_.data()), update_.size()));
  if (!check.ok()) {
    ProblemReport::show("The loaded update cannot be sent: " + check.error + ". Nothing was sent.");
    finish();
    return;
  }
  if (const std::string tooLong = tooLongForOutput(check.messages); !tooLong.empty()) {
    ProblemReport::show("The loaded update cannot be sent: " + tooLong);
    finish();
    return;
  }
  messages_ = check.messages;
  // The bar counts bytes; its maximum is the whole buffer, cast to int.
  Progress->setRange(0, static_cast<int>(update_.size()));
  Progress->setValue(0);
  Progress->setFormat(QString::fromStdString(byteCount(bytesTotal()) + " to send"));
}

bool M_UP::outputStopped(const std::string& reason) {
  M_UP* w = existing();
  // Only an update that has begun is ended; in Ready or Closed nothing happens and the result is
  // false.
  if (!w || (w->state_ != State::Armed && w->state_ != State::Sending)) return false;
  const uint32_t transfer = w->transfer_;
  const std::string text = "The operating-system update stopped after " + byteCount(w->sent_) + " of " +
                           byteCount(w->bytesTotal()) + ": " + reason + " Then send the whole update again.";
  // finish runs before the withdrawal, so the state is already Closed and late messageLeft
  // callbacks return early.
  w->finish();
  MIDI_Module::outputQueue().withdraw(transfer);
  ProblemReport::show(text);
  return true;
}

// The output is checked again here because it may have changed since Event_Open; each failure
// reports and closes with nothing sent.
void M_UP::StartCom_Action() {
  if (state_ != State::Ready) return;
  if (const std::string trouble = MIDI_Module::outputTrouble(); !trouble.empty()) {
    stop("The operating-system update cannot be sent now. " + trouble + " Nothing was sent.");
    return;
  }
  if (!MIDI_Module::outputOpen()) {
    stop("No MIDI output is open, so the operating-system update cannot be sent. Choose the instrument's output "
         "in the MIDI Setup window, then send the update again. Nothing was sent.");
    return;
  }
  // The output may have changed since the file was chosen.
  if (const std::string tooLong = tooLongForOutput(messages_); !tooLong.empty()) {
    stop("The operating-system update cannot be sent: " + tooLong);
    return;
  }
  // From Armed on, Cancel is hidden and closeEvent refuses every close.
  state_ = State::Armed;
  StartCom->setEnabled(false);
  PushButton1->hide();
  Stat->setText("Transmitting OS... DO NOT TURN OFF POWER! ");
  Progress->setFormat("%v of %m bytes sent");
  Timer1.start();
}

void M_UP::PushButton1_Action() {
  if (state_ == State::Ready) finish();
}

// If the update was ended during the delay, the state is no longer Armed and nothing is sent.
void M_UP::Timer1_Action() {
  Timer1.stop();
  if (state_ == State::Armed) SendOS();
}

void M_UP::SendOS() {
  if (!MIDI_Module::outputOpen()) {
    stop("The MIDI output closed before the operating-system update began. Nothing was sent. Open the "
         "instrument's output in the MIDI Setup window, then send the update again.");
    return;
  }
  state_ = State::Sending;
  OutputQueue& queue = MIDI_Module::outputQueue();
  transfer_ = queue.beginTransfer();
  startedMs_ = queue.now();
  // The failure count is taken as a baseline; any rise during the send counts as a refused
  // message.
  failuresBefore_ = MIDI_Module::backend()->sendFailures(MidiRole::Out);
  next_ = 0;
  sent_ = 0;
  sendNext();
}

void M_UP::sendNext() {
  if (state_ != State::Sending) return;
  // When next_ reaches the message count, every message has left.
  if (next_ == messages_.size()) {
    sendingDone();
    return;
  }
  const OsUpdate::MessageSpan message = messages_[next_];
  const auto* bytes = reinterpret_cast<const uint8_t*>(update_.data());
  OutputQueue& queue = MIDI_Module::outputQueue();
  {
    // The marking covers only this send, so only the update's own messages carry transfer_ and can
    // be withdrawn.
    const OutputQueue::Marking marking(queue, {transfer_});
    MIDI_Module::Send_sysex(true, std::span(bytes + message.offset, message.length));
  }
  // Restarted for each message, so StallMs without a callback ends the update.
  Watchdog.start();
  // The callback is tied to the current queued count; the QPointer skips it when the window is
  // already gone.
  queue.whenSent(queue.queuedCount(), [self = QPointer<M_UP>(this), length = message.length](bool left) {
    if (self) self->messageLeft(length, left);
  });
}

void M_UP::messageLeft(size_t length, bool left) {
  // A callback arriving after stop or outputStopped is ignored.
  if (state_ != State::Sending) return;
  Watchdog.stop();
  if (!left) {
    stop("The operating-system update stopped after " + byteCount(sent_) + " of " + byteCount(bytesTotal()) +
         ": the MIDI output changed before a message had gone out. Check the connection to the instrument, then "
         "send the whole update again.");
    return;
  }
  const MidiBackend* backend = MIDI_Module::backend();
  if (!MIDI_Module::outputOpen() || backend->sendFailures(MidiRole::Out) != failuresBefore_) {
    stop("The operating-system update stopped after " + byteCount(sent_) + " of " + byteCount(bytesTotal()) +
         ": the MIDI output refused a message. Check the connection to the instrument, then send the whole "
         "update again.");
    return;
  }
  // For messages of 1000 and 24 bytes, the first callback sets sent_ to 1000, and the bar reads
  // "1000 of 1024 bytes sent".
  sent_ += static_cast<int64_t>(length);
  ++next_;
  Progress->setValue(static_cast<int>(sent_));
  // From the event loop, so that a long update never deepens the stack.
  QTimer::singleShot(0, this, &M_UP::sendNext);
}

void M_UP::sendingDone() {
  Progress->setFormat("All %m bytes sent");
  Stat->setText("Waiting for the instrument... DO NOT TURN OFF POWER! ");
  const int64_t elapsed = MIDI_Module::outputQueue().now() - startedMs_;
  // A positive remainder of the instrument's time is waited out in Waiting; with none left the
  // window goes straight to Settling.
  const int64_t rest = OsUpdate::remainingWaitMs(update_.size(), elapsed);
  if (rest > 0) {
    state_ = State::Waiting;
    TimerW.start(static_cast<int>(rest));
  } else {
    state_ = State::Settling;
    TimerE.start();
  }
}

void M_UP::TimerW_Action() {
  TimerW.stop();
  // A stale timeout after the update has ended does nothing.
  if (state_ != State::Waiting) return;
  state_ = State::Settling;
  TimerE.start();
}

void M_UP::TimerE_Action() {
  TimerE.stop();
  // The poll runs only when settling was reached normally, then the window closes.
  if (state_ != State::Settling) return;
  MIDI_Module::Poll();
  finish();
}

void M_UP::Watchdog_Action() {
  // The watchdog reaches here only when no callback stopped it within StallMs.
  if (state_ != State::Sending) return;
  stop("The operating-system update stopped after " + byteCount(sent_) + " of " + byteCount(bytesTotal()) +
       ": the MIDI output took no more data. Check the connection to the instrument, then send the whole update "
       "again.");
}

void M_UP::stop(const std::string& message) {
  // finish sets Closed first, so pending callbacks and timers do nothing once the update has
  // stopped.
  finish();
  // Nothing of an update that ended goes out afterwards.
  MIDI_Module::outputQueue().withdraw(transfer_);
  ProblemReport::show(message);
}

void M_UP::finish() {
  state_ = State::Closed;
  // Stopping every timer keeps any action from running after the close.
  for (QTimer* t : {&Timer1, &TimerW, &TimerE, &Watchdog}) t->stop();
  close();
}

void M_UP::keyPressEvent(QKeyEvent* event) {
  // Escape is no way out: before "Start" only "Cancel" closes, after it nothing.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void M_UP::closeEvent(QCloseEvent* event) {
  // A running update is never cut off by the window system's close.
  if (state_ != State::Ready && state_ != State::Closed) {
    event->ignore();
    return;
  }
  state_ = State::Closed;
  QDialog::closeEvent(event);
}
