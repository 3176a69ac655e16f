#include "banks/msg_tr.h"

#include <QLabel>

#include "core/state/program_state.h"

namespace {
ProgramState::Registration reg{[] { delete MsgTr::existing(); }};
}  // namespace

QPointer<MsgTr>& MsgTr::instance() {
  static QPointer<MsgTr> w;
  return w;
}

MsgTr* MsgTr::shared() {
  if (!instance()) {
    instance() = new MsgTr;
    instance()->show();
  }
  return instance();
}

MsgTr* MsgTr::existing() { return instance().data(); }

MsgTr::MsgTr() : QWidget(nullptr, Qt::Tool) {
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
}
