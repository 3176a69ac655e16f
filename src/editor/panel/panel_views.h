#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/engine/engine_state.h"
#include "core/program/doruz_program.h"

class EditACon;

// How the rest of the program reaches the program panels: the editor
// window's own panel (EditX.EA) and the section window's copy (FlashEA.EA).
// Each panel registers itself when it is built and leaves when destroyed.
namespace EditorPanels {

EditACon* mainPanel();
EditACon* detachedPanel();
void registerPanel(Engine::Panel role, EditACon* panel);
void unregisterPanel(EditACon* panel);

// The sequencer panels belong to the sequencer; until it installs a lookup
// the engine and the program display find none and skip them.
using SequencerLookup = std::function<Engine::SequencerPanelView*(Engine::Panel)>;
void setSequencerLookup(SequencerLookup lookup);
Engine::SequencerPanelView* sequencerPanel(Engine::Panel which);

// The views the parameter engine draws on (Engine::setViews /
// Engine::setDefaultHooks): both program panels and the sequencer lookup.
Engine::EngineViews& engineViews();

}  // namespace EditorPanels

// The dialogs the panel's labels open: the rename dialog for the edit program
// (renwin.Set_Rename with tag "ED") and the category menu (Menus.PopCatMenu
// with tag "ED"). Their windows install these; until then a click on the
// labels opens nothing.
namespace PanelDialogs {

using RenameHandler = std::function<void(const ProgramRef& program, int bank, int index, const std::string& tag)>;
using CategoryHandler = std::function<void(const std::string& tag)>;
RenameHandler& rename();
CategoryHandler& categoryMenu();

}  // namespace PanelDialogs
