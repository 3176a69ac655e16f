/*
 * Keeps one program panel per role in function-local statics and answers the engine's view queries
 * from them. Sequencer views come through an installable lookup that gives nullptr until it is
 * set. The dialog handlers are statics too, and they stay empty until installed.
 */
#include "editor/panel/panel_views.h"

#include "editor/panel/edit_a_con.h"

namespace EditorPanels {
namespace {

// Returns a reference so registerPanel can assign through it. Any role other than Main maps to the
// detached slot.
EditACon*& slot(Engine::Panel role) {
  static EditACon* main = nullptr;
  static EditACon* detached = nullptr;
  return role == Engine::Panel::Main ? main : detached;
}

SequencerLookup& lookup() {
  static SequencerLookup l;
  return l;
}

class Views : public Engine::EngineViews {
 public:
  Engine::ProgramPanelView* programPanel(Engine::Panel which) override { return slot(which); }
  Engine::SequencerPanelView* sequencerPanel(Engine::Panel which) override {
    return EditorPanels::sequencerPanel(which);
  }
};

}  // namespace

EditACon* mainPanel() { return slot(Engine::Panel::Main); }
EditACon* detachedPanel() { return slot(Engine::Panel::Detached); }

void registerPanel(Engine::Panel role, EditACon* panel) { slot(role) = panel; }

// Clears every slot that holds this panel, so a panel registered under both roles leaves both. A
// panel that was never registered changes nothing.
void unregisterPanel(EditACon* panel) {
  for (Engine::Panel role : {Engine::Panel::Main, Engine::Panel::Detached})
    if (slot(role) == panel) slot(role) = nullptr;
}

void setSequencerLookup(SequencerLookup l) { lookup() = std::move(l); }

Engine::SequencerPanelView* sequencerPanel(Engine::Panel which) { return lookup() ? lookup()(which) : nullptr; }

Engine::EngineViews& engineViews() {
  static Views views;
  return views;
}

}  // namespace EditorPanels

namespace PanelDialogs {

RenameHandler& rename() {
  static RenameHandler h;
  return h;
}

CategoryHandler& categoryMenu() {
  static CategoryHandler h;
  return h;
}

}  // namespace PanelDialogs
