#pragma once

#include <QPointer>

class MsgTr;
class QWidget;

// The status window of a drop of programs written into the instrument's
// bank. The writes only queue their dumps, so the window stays up while they
// leave the output queue: it names each slot as its dump leaves and closes
// once the queue has drained (or the queue drops what was waiting). It goes
// with the window it stands over.
class DropWriteStatus {
 public:
  // Opens the window over `parent`, reading "Transmitting...".
  explicit DropWriteStatus(QWidget* parent);
  // The dump of a program for this slot has just been queued.
  void written(int slot);
  // Every dump is queued: the window closes when the queue has drained.
  void allWritten();

 private:
  QPointer<MsgTr> window_;
};
