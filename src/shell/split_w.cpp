/*
 * Keeps one shared, frameless note-picker window whose strip reports key presses, releases and the
 * key under the pointer. A press either sets a program parameter through the main editor panel or,
 * for indices from FirstStep on, passes a doubled key value to the sequencer hook.
 * Declaration_Module::Win_split marks the window as open: Event_Open sets it to 1 at creation,
 * closing and destruction set it to 0, and two releases of the same key in a row while it is 1
 * close the window.
 */
#include "shell/split_w.h"

#include <QCloseEvent>

#include "core/captions/caption_module.h"
#include "core/state/declaration_module.h"
#include "core/state/program_state.h"
#include "editor/panel/edit_a_con.h"
#include "editor/panel/panel_views.h"
#include "midi/computer_keyboard_piano.h"

namespace {

// On a program-state reset the sequencer hook is emptied and the window is deleted; the QPointer
// then reads null, so the next shared() builds a fresh one.
ProgramState::Registration reg{[] {
  SplitW::hooks() = {};
  if (SplitW* w = SplitW::existing()) delete w;
}};

}  // namespace

void SplitW::Strip::showName(int key) {
  requestRepaint();
  const TextStyle style{QStringLiteral("Arial"), 20, true, QColor(0x6C, 0x00, 0x00)};
  const QString name = QString::fromStdString(CaptionModule::KeyListCol(key));
  drawNow([&](Canvas& g) { g.text(name, QPoint(20, 46), style); });
}

SplitW::Hooks& SplitW::hooks() {
  static Hooks h;
  return h;
}

QPointer<SplitW>& SplitW::instance() {
  static QPointer<SplitW> window;
  return window;
}

SplitW* SplitW::shared() {
  if (!instance()) {
    // Event_Open runs only here, at creation; the window stays hidden until ShowMe.
    instance() = new SplitW;
    instance()->Event_Open();
  }
  return instance();
}

SplitW* SplitW::existing() { return instance(); }

void SplitW::closeIfOpen() {
  if (SplitW* w = existing()) w->close();
}

SplitW::SplitW() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Split Point");
  setMinimumSize(FullWidth, StripHeight);
  resize(FullWidth, StripHeight);
  GrandPiano_Cl1 = new Strip(this);
  GrandPiano_Cl1->setGeometry(0, 0, FullWidth, StripHeight);
  GrandPiano_Cl1->setFocusPolicy(Qt::NoFocus);
  connect(GrandPiano_Cl1, &GrandPiano_Cl::KeyON, this, &SplitW::GrandPiano_Cl1_KeyON);
  connect(GrandPiano_Cl1, &GrandPiano_Cl::KeyOFF, this, &SplitW::GrandPiano_Cl1_KeyOFF);
  connect(GrandPiano_Cl1, &GrandPiano_Cl::ShowKey, this, &SplitW::GrandPiano_Cl1_ShowKey);
}

// The flag is cleared here as well as in closeEvent, because deleting the window directly (as the
// reset registration does) never passes through closeEvent.
SplitW::~SplitW() { Declaration_Module::Win_split = 0; }

void SplitW::ShowMe(int param) {
  ParamX = param;
  // For example, data index 5 gives the full 676-pixel strip, while index 137 (step 17) gives 332
  // pixels, the left part of the keyboard only.
  const int width = param < FirstStep ? FullWidth : StepWidth;
  setMinimumWidth(width);
  setMaximumWidth(width);
  resize(width, height());
  show();
  raise();
}

void SplitW::GrandPiano_Cl1_KeyON(int key) {
  if (ParamX < FirstStep) {
    // a note held under the old split must not hang once the split moves
    Key_Piano_Module::Set_Silence();
    if (EditACon* panel = EditorPanels::mainPanel()) panel->Par_SetValue(ParamX, key, true);
    return;
  }
  // Step notes go in doubled: key 40 sends 80 and key 62 sends 124, while key 63 would give 126
  // and is dropped below.
  const int value = key * 2;
  if (value > 125) return;  // beyond the highest step note
  // The step is counted from FirstStep, so ParamX 137 addresses step 17.
  if (hooks().setSequencerStep) hooks().setSequencerStep(ParamX - FirstStep, value);
}

void SplitW::GrandPiano_Cl1_KeyOFF(int key) {
  // The comparison is made before mValue is overwritten: releases of 60 then 60 close the window,
  // and so do 60, 61, 61 on the third release.
  const bool again = key == mValue;
  mValue = key;
  // Only an open picker closes itself; with Win_split at 0 the repeat is only recorded.
  if (again && Declaration_Module::Win_split == 1) close();
}

void SplitW::GrandPiano_Cl1_ShowKey(int key) { GrandPiano_Cl1->showName(key); }

void SplitW::Event_Open() { Declaration_Module::Win_split = 1; }

void SplitW::Event_Close() { Declaration_Module::Win_split = 0; }

void SplitW::closeEvent(QCloseEvent* e) {
  // The flag is cleared before the base close; with WA_DeleteOnClose the window is then deleted,
  // and the destructor clears it once more.
  Event_Close();
  QWidget::closeEvent(e);
}
