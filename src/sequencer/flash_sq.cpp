#include "sequencer/flash_sq.h"

#include <QEvent>
#include <QKeyEvent>

#include "controls/canvas.h"
#include "core/engine/engine_state.h"
#include "core/sequencer/sequencer_controls.h"
#include "core/state/program_state.h"
#include "editor/section/flash_ea.h"
#include "sequencer/seq_ae.h"

namespace {
// Built for the model of its time; a reset of the program state drops it.
ProgramState::Registration flashReset{[] {
  if (FlashSQ* w = FlashSQ::existing()) delete w;
}};
}  // namespace

QPointer<FlashSQ>& FlashSQ::instance() {
  static QPointer<FlashSQ> w;
  return w;
}

FlashSQ* FlashSQ::shared() {
  QPointer<FlashSQ>& w = instance();
  if (!w) w = new FlashSQ();
  return w;
}

FlashSQ* FlashSQ::existing() { return instance().data(); }

FlashSQ::FlashSQ() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QStringLiteral("---"));
  resize(777, 433);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, rgb(0x00002F));
  setPalette(pal);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  SQ = new SeqAE(this, false);
  SQ->setObjectName(QStringLiteral("SQ"));
  SQ->move(0, 0);
}

void FlashSQ::ShowMe(int track) {
  const SequencerControls::FlashView* view = SequencerControls::flashView(track);
  if (!view) return;
  setWindowTitle(QString::fromLatin1(view->title));
  SQ->move(view->left, view->top);
  setFixedSize(view->width, view->height);
  show();
  raise();
  activateWindow();
}

void FlashSQ::Event_Activate() {
  ModuleNew::Win_FlashSQ = 1;
  setFocus(Qt::ActiveWindowFocusReason);
}

bool FlashSQ::Event_KeyDown(const QString& key) {
  if (!key.isEmpty() && FlashEA::notePlayer()) FlashEA::notePlayer()(key);
  return false;
}

bool FlashSQ::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QWidget::event(e);
}

void FlashSQ::keyPressEvent(QKeyEvent* e) {
  Event_KeyDown(e->text());
  e->ignore();
}
