/*
 * Keeps at most one small tool window with a single centred label. The shared accessor creates it,
 * shows it and centres it on its parent's window. The existing accessor returns it until it is
 * closed. The parent window hiding, or a program-state reset, ends it.
 */
#include "banks/msg_tr.h"

#include <QCloseEvent>
#include <QLabel>

#include "core/state/program_state.h"

namespace {
// A reset deletes only an open window; one already closed reads as null through existing() and is
// left to its pending deletion.
ProgramState::Registration reg{[] { delete MsgTr::existing(); }};
}  // namespace

QPointer<MsgTr>& MsgTr::instance() {
  static QPointer<MsgTr> w;
  return w;
}

MsgTr* MsgTr::shared(QWidget* parent) {
  if (!existing()) {
    instance() = new MsgTr(parent);
    instance()->show();
    // once shown, when both frames are known
    if (parent) {
      QRect place = instance()->frameGeometry();
      place.moveCenter(parent->window()->frameGeometry().center());
      instance()->move(place.topLeft());
    }
  }
  return instance();
}

// closed_ is set only from an accepted close, so a window waiting for its deferred deletion
// already counts as gone, and the next shared() call builds a new one.
MsgTr* MsgTr::existing() { return instance() && !instance()->closed_ ? instance().data() : nullptr; }

MsgTr::MsgTr(QWidget* parent) : QWidget(parent ? parent->window() : nullptr, Qt::Tool) {
  setObjectName(QStringLiteral("MsgTr"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("-"));
  setMinimumSize(64, 64);
  resize(265, 64);
  Stat = new QLabel(QStringLiteral("-"), this);
  Stat->setGeometry(42, 14, 196, 20);
  Stat->setAlignment(Qt::AlignCenter);
  QFont f = Stat->font();
  f.setPixelSize(12);
  Stat->setFont(f);
  if (parentWidget()) parentWidget()->installEventFilter(this);
}

bool MsgTr::eventFilter(QObject* watched, QEvent* e) {
  // a tool window outlives its window's hiding; the status does not
  if (watched == parentWidget() && e->type() == QEvent::Hide) close();
  // Returning false lets the parent still handle its own hide and every other event.
  return false;
}

void MsgTr::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  // Read after the base handler, so a close that was refused leaves the window reachable.
  closed_ = e->isAccepted();
}
