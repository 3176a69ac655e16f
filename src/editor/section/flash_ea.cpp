#include "editor/section/flash_ea.h"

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

FlashEA::FlashEA() {
  EA = new EditACon(this, Engine::Panel::Detached);
  EA->move(0, 0);
  EA->setFocusPolicy(Qt::NoFocus);
}

void FlashEA::ShowMe(int section) {
  if (section < PanelSection::First || section > PanelSection::Last) return;
  const QRect r = PanelSection::displayRect(section);
  showPart(PanelSection::title(section, ModuleNew::DORUZ_MODEL), *EA, -r.left(), -r.top(), r.size());
}

void FlashEA::Event_Activate() {
  ModuleNew::Win_FlashEA = 1;
  setFocus(Qt::ActiveWindowFocusReason);
}
