#include "tools/tools_links.h"

#include "core/state/program_state.h"

ToolsLinks& ToolsLinks::hooks() {
  static ToolsLinks links;
  return links;
}

namespace {
// A test starts without the library's hooks.
ProgramState::Registration reg{[] { ToolsLinks::hooks() = {}; }};
}  // namespace
