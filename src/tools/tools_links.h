#pragma once

#include <functional>

// What the sound-design windows use of windows built apart from them, and
// what those windows read back. Each hook is empty until its owner fills
// it; a command that needs an empty hook is shown disabled.
struct ToolsLinks {
  // The library's PROG_Lib_Module::Libra_AddCurrent: a copy of the edit
  // buffer joins the category shown in the bank manager (the Morpher's
  // "Add to Lib").
  std::function<void()> Libra_AddCurrent;

  static ToolsLinks& hooks();
};

// For the bank manager's "Add From Top Offspring" and the phantom banks'
// "Genetics Top OffSpring": the rows of the genetics window's top offspring
// list, 0 while that window does not exist (it is never created here).
// The programs are Declaration_Module::TopKids 0 .. TopKidsCount - 1.
namespace TopOffspring {
int rowCount();
}  // namespace TopOffspring
