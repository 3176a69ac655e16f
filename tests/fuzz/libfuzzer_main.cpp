// The libFuzzer program of one target: the target file linked with this one.
#include <QApplication>

#include "core/state/program_state.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Some targets reach code that starts timers or asks for widgets.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(*argc, *argv);
  const auto& targets = FuzzTargets::all();
  if (targets.size() != 1) FuzzTargets::fail("exactly one target in a fuzzing program", __FILE__, __LINE__);
  ProgramState::resetAll();
  if (targets.front().prepare) targets.front().prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzTargets::all().front().run(std::span<const uint8_t>(data, size));
  return 0;
}
