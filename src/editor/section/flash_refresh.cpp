/*
 * Fills the pop-out panels from the edit program, each fill under a Declarations::GonotGuard. Each
 * fill returns at once when there is no edit program.
 */
#include "editor/section/flash_refresh.h"

#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "editor/display/program_display.h"
#include "editor/panel/edit_a_con.h"
#include "editor/panel/panel_views.h"
#include "editor/section/flash_ea.h"

namespace Program_Module {

void Display_FlashEAKB() {
  const ProgramRef program = Declaration_Module::EVL_EDIT;
  if (!program) return;
  // shared() builds the section window hidden on first use, so this fill can come before the
  // window is first shown.
  EditACon* panel = FlashEA::shared()->EA;
  Declarations::GonotGuard quiet;
  panel->ShowLabels(*program);
  panel->ShowValues(*program, EditACon::ControlCount - 1);
}

namespace {
void fillDetachedSequencer(int model) {
  const ProgramRef program = Declaration_Module::EVL_EDIT;
  // Until the sequencer installs a lookup, seq is nullptr and nothing is filled.
  Engine::SequencerPanelView* seq = EditorPanels::sequencerPanel(Engine::Panel::Detached);
  if (!program || !seq) return;
  Declarations::GonotGuard quiet;
  ProgramDisplay::ShowSequencer(*seq, *program, model);
}
}  // namespace

void Display_FlashSQDK() { fillDetachedSequencer(ModuleNew::DesktopModel); }
void Display_FlashSQKB() { fillDetachedSequencer(ModuleNew::KeyboardModel); }

}  // namespace Program_Module
