/*
 * Keeps the single detached sequencer window: shared() creates it on first use, existing() finds
 * it without creating it, and a program-state reset deletes it so the next shared() builds one for
 * the current model. ShowMe asks SequencerControls for a track's view and shows that part of the
 * second panel.
 */
#include "sequencer/flash_sq.h"

#include "core/engine/engine_state.h"
#include "core/sequencer/sequencer_controls.h"
#include "core/state/program_state.h"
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

FlashSQ::FlashSQ() {
  // false registers this panel as the second one rather than the main panel.
  SQ = new SeqAE(this, false);
  SQ->setObjectName(QStringLiteral("SQ"));
  SQ->move(0, 0);
}

void FlashSQ::ShowMe(int track) {
  const SequencerControls::FlashView* view = SequencerControls::flashView(track);
  // A track with no view leaves the window as it is.
  if (!view) return;
  showPart(QString::fromLatin1(view->title), *SQ, view->left, view->top, QSize(view->width, view->height));
}

void FlashSQ::Event_Activate() {
  ModuleNew::Win_FlashSQ = 1;
  setFocus(Qt::ActiveWindowFocusReason);
}
