#include <gtest/gtest.h>

#include "core/state/program_state.h"
#include "crash_report.h"

// Each core test starts from the program's start values.
namespace {
class ResetStateListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { ProgramState::resetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
  crash_report::install();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ResetStateListener);
  return RUN_ALL_TESTS();
}
