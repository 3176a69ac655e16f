#include <QApplication>
#include <gtest/gtest.h>

#include "core/state/program_state.h"
#include "crash_report.h"

// One main for every test program: a QApplication exists for the Qt tests
// (offscreen), and each test starts from the program's start values.
namespace {
class ResetStateListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { ProgramState::resetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
  crash_report::install();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ResetStateListener);
  return RUN_ALL_TESTS();
}
