/*
 * Follows a batch of program writes through the output queue. written() registers a callback tied
 * to the dump just queued. allWritten() registers one for when the queue drains. The lambdas
 * capture only the QPointer, so a window closed meanwhile is skipped.
 */
#include "librarian/drop_write_status.h"

#include <QLabel>

#include "banks/msg_tr.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"

namespace {

void closeIfOpen(const QPointer<MsgTr>& window) {
  if (window) window->close();
}

}  // namespace

DropWriteStatus::DropWriteStatus(QWidget* parent) : window_(MsgTr::shared(parent)) {
  window_->Stat->setText(QStringLiteral("Transmitting..."));
}

void DropWriteStatus::written(int slot) {
  OutputQueue& queue = MIDI_Module::outputQueue();
  // The queue's count, taken right after this slot's dump was queued, marks that dump; false means
  // it was dropped.
  queue.whenSent(queue.queuedCount(), [window = window_, slot](bool sent) {
    if (!sent) {
      closeIfOpen(window);
    } else if (window) {
      window->Stat->setText(QStringLiteral("Transmitting... %1").arg(slot));
    }
  });
}

void DropWriteStatus::allWritten() {
  MIDI_Module::outputQueue().whenDrained([window = window_] { closeIfOpen(window); });
}
