/*
 * Runs one transparency popup, held in a QPointer so a deleted popup reads as null and shared()
 * builds another. open points the popup at a window and its TransPar slot; as the slider moves it
 * sets that window's opacity and writes the value into the slot. applyRemembered replays a stored
 * value on a window as it opens. The callback registered with ProgramState deletes any existing
 * popup.
 */
#include "base/trans_win.h"

#include <QEvent>
#include <QLabel>
#include <QSlider>

#include "base/fit_font.h"
#include "core/state/declaration_module.h"
#include "core/state/program_state.h"

namespace {

ProgramState::Registration reg{[] {
  if (TransWin* w = TransWin::existing()) delete w;
}};

// Negative slots fail before the cast to size_t, so they cannot wrap round into range.
bool validSlot(int slot) { return slot >= 0 && static_cast<size_t>(slot) < Declaration_Module::TransPar.size(); }

QString percentText(int value) { return QString::number(value) + " %"; }

void setOpacity(QWidget* window, int percent) {
  // Where the window system has no see-through windows Qt keeps the value
  // on the window all the same, and the slot keeps it for the run.
  window->window()->setWindowOpacity(percent / 100.0);
}

}  // namespace

QPointer<TransWin>& TransWin::instance() {
  static QPointer<TransWin> window;
  return window;
}

TransWin* TransWin::shared() {
  if (!instance()) {
    // The new popup is resized and shown before open's ShowMe points it at a window.
    instance() = new TransWin;
    instance()->Event_Open();
    instance()->show();
  }
  return instance();
}

TransWin* TransWin::existing() { return instance(); }

void TransWin::open(QWidget* window, int slot) { shared()->ShowMe(window, slot); }

void TransWin::applyRemembered(QWidget* window, int slot) {
  if (!window || !validSlot(slot)) return;
  const int percent = Declaration_Module::TransPar[static_cast<size_t>(slot)];
  // 0 (never chosen) and 100 leave the window alone; a stored 40 gives opacity 0.4.
  if (percent >= 1 && percent <= 99) setOpacity(window, percent);
}

TransWin::TransWin() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
  resize(160, 64);
  Slider1 = new QSlider(Qt::Horizontal, this);
  Slider1->setGeometry(9, 6, 100, 23);
  Slider1->setRange(MinPercent, MaxPercent);
  Slider1->setValue(MaxPercent);
  Slider1->setSingleStep(1);
  Slider1->setPageStep(20);
  Slider1->setTracking(true);

  StaticT = new QLabel("0", this);
  StaticT->setGeometry(121, 6, 34, 20);
  ShellText::fitFont(StaticT, {percentText(MaxPercent)}, 34, 12);

  // Connected only now, so that setting up the slider applies nothing.
  connect(Slider1, &QSlider::valueChanged, this, &TransWin::Slider1_ValueChanged);
}

void TransWin::ShowMe(QWidget* target, int slot) {
  if (!target || !validSlot(slot)) return;
  // Target and slot are set before setValue, because a changed value emits valueChanged, and that
  // must go to the new window and slot.
  FFF = target;
  PIndex = slot;
  const int remembered = Declaration_Module::TransPar[static_cast<size_t>(slot)];
  // With nothing stored (0) the slider keeps its current value, maybe the last window's, and the
  // label shows that.
  if (remembered > 0) Slider1->setValue(remembered);
  // Set here because setValue emits nothing when the value does not change.
  StaticT->setText(percentText(Slider1->value()));
  show();
  raise();
  activateWindow();
}

void TransWin::Slider1_ValueChanged(int value) {
  StaticT->setText(percentText(value));
  if (FFF) setOpacity(FFF, value);
  // Every value is stored, 100 too, which applyRemembered then skips.
  if (validSlot(PIndex)) Declaration_Module::TransPar[static_cast<size_t>(PIndex)] = value;
}

// Shrinks the constructor's 64 px height to 35.
void TransWin::Event_Open() { resize(160, 35); }

void TransWin::Event_Deactivate() { hide(); }

bool TransWin::event(QEvent* e) {
  // Hides without deleting; the event still goes on to QWidget.
  if (e->type() == QEvent::WindowDeactivate) Event_Deactivate();
  return QWidget::event(e);
}
