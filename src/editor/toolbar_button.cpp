#include "editor/toolbar_button.h"

#include <QMouseEvent>

#include "core/state/program_state.h"

namespace {

bool releasing = false;  // a toolbar button is handing over its command now

ProgramState::Registration reg{[] { releasing = false; }};

}  // namespace

bool ToolbarButton::takeRelease() {
  const bool wasReleasing = releasing;
  releasing = false;
  return wasReleasing;
}

void ToolbarButton::mouseReleaseEvent(QMouseEvent* e) {
  releasing = true;
  QelBut::mouseReleaseEvent(e);
  releasing = false;  // a release outside the button sent nothing
}
