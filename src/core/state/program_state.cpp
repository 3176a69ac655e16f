/*
 * Keeps the registered reset functions and runs them in registration order.
 */
#include "core/state/program_state.h"

#include <vector>

namespace ProgramState {
namespace {
std::vector<std::function<void()>>& resets() {
  // A function-local static exists on first use, before any Registration in another file adds to
  // it.
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void registerReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetAll() {
  for (auto& reset : resets()) reset();
}

}  // namespace ProgramState
