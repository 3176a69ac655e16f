#pragma once

#include <functional>

// The program keeps its shared data in module-level properties (the edit
// buffer, the banks, flags, settings). Every module that holds such state
// registers a function that puts it back to its start values, so a test or a
// restart of the state begins clean with one call.
namespace ProgramState {

void registerReset(std::function<void()> reset);
void resetAll();

// Put at namespace scope in the .cpp of a module with state:
//   static ProgramState::Registration reg{[] { ... }};
struct Registration {
  explicit Registration(std::function<void()> reset) { registerReset(std::move(reset)); }
};

}  // namespace ProgramState
