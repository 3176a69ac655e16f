#include "editor/section/flash_ea.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPalette>

#include "controls/canvas.h"
#include "core/engine/engine_state.h"
#include "core/state/module_new.h"
#include "core/state/program_state.h"
#include "editor/panel/edit_a_con.h"
#include "editor/section/panel_section.h"

namespace {
// The window and its panel are built for the model of their time; a reset of
// the program state drops them so the next use builds them afresh.
ProgramState::Registration flashReset{[] {
  if (FlashEA* w = FlashEA::existing()) delete w;
}};
}  // namespace

QPointer<FlashEA>& FlashEA::instance() {
  static QPointer<FlashEA> w;
  return w;
}

FlashEA* FlashEA::shared() {
  QPointer<FlashEA>& w = instance();
  if (!w) w = new FlashEA();
  return w;
}

FlashEA* FlashEA::existing() { return instance().data(); }

std::function<void(const QString&)>& FlashEA::notePlayer() {
  static std::function<void(const QString&)> player;
  return player;
}

FlashEA::FlashEA() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QStringLiteral("---"));
  setMinimumSize(64, 64);
  resize(777, 433);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, rgb(0x00002F));
  setPalette(pal);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  EA = new EditACon(this, Engine::Panel::Detached);
  EA->move(0, 0);
  EA->setFocusPolicy(Qt::NoFocus);
}

void FlashEA::ShowMe(int section) {
  if (section < PanelSection::First || section > PanelSection::Last) return;
  const QRect r = PanelSection::displayRect(section);
  const QString t = PanelSection::title(section, ModuleNew::DORUZ_MODEL);
  if (!t.isEmpty()) setWindowTitle(t);
  EA->move(-r.left(), -r.top());
  setFixedSize(r.width(), r.height());
  show();
  raise();
  activateWindow();
}

void FlashEA::Event_Activate() {
  ModuleNew::Win_FlashEA = 1;
  setFocus(Qt::ActiveWindowFocusReason);
}

bool FlashEA::Event_KeyDown(const QString& key) {
  // a key without text (a modifier, an arrow) plays nothing
  if (!key.isEmpty() && notePlayer()) notePlayer()(key);
  return false;
}

bool FlashEA::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QWidget::event(e);
}

void FlashEA::keyPressEvent(QKeyEvent* e) {
  Event_KeyDown(e->text());
  e->ignore();
}
