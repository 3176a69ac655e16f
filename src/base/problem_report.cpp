/*
 * Shows a problem message in one of two ways. A handler installed through handler() receives it
 * alone. Otherwise it is written to stderr and, while interactive under a visible GUI platform,
 * also shown in a warning box.
 */
#include "base/problem_report.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "core/state/program_state.h"

namespace ProblemReport {
namespace {

bool interactiveNow = true;

// The registered callback switches the interactive flag back on and empties any installed handler,
// putting show() back to its own output.
ProgramState::Registration reg{[] {
  interactiveNow = true;
  handler() = nullptr;
}};

}  // namespace

void setInteractive(bool interactive) { interactiveNow = interactive; }

std::function<void(const std::string&)>& handler() {
  static std::function<void(const std::string&)> h;
  return h;
}

void show(const std::string& message) {
  if (auto& h = handler()) {
    h(message);
    return;
  }
  std::fprintf(stderr, "Corvanta: %s\n", message.c_str());
  // A box needs a QApplication, not a bare QCoreApplication, and a platform other than offscreen,
  // where a box would never be seen.
  const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
                   QGuiApplication::platformName() != QLatin1String("offscreen");
  if (interactiveNow && gui) QMessageBox::warning(nullptr, "Corvanta", QString::fromStdString(message));
}

}  // namespace ProblemReport
