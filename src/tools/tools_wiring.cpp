/*
 * Connects the editor's Genetics and Morpher actions to their shared windows; each command shows
 * its window, raises it and activates it, and install ignores the actions' int argument.
 */
#include "tools/tools_wiring.h"

#include "editor/editor_actions.h"
#include "tools/morpher.h"
#include "tools/snd_mut.h"

namespace ToolsWiring {

namespace {
void bringForward(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}
}  // namespace

void showGenetics() { bringForward(SndMut::shared()); }

void showMorpher() { bringForward(Morpher::shared()); }

void install() {
  using EditorActions::Action;
  EditorActions::install(Action::Genetics, [](int) { showGenetics(); });
  EditorActions::install(Action::Morpher, [](int) { showMorpher(); });
}

}  // namespace ToolsWiring
