/*
 * Tests SelectMO, the dialog that asks for the instrument model; a choice is set in
 * ModuleNew::DORUZ_MODEL and written at once as the 50th line of corvanta.ini in App_App_Path.
 * Because exec() runs a modal loop, each test queues its actions on a zero-delay timer before
 * calling it.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/state/declarations.h"
#include "core/state/module_new.h"
#include "shell/select_mo.h"

namespace {

std::vector<std::string> settingsLines(const QTemporaryDir& dir) {
  std::ifstream in(dir.path().toStdString() + "/corvanta.ini");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The 5-second timer picks the desktop model if the action left the dialog open, so a failing case
// ends exec() instead of hanging.
void whileAsked(std::function<void(SelectMO&)> act) {
  QTimer::singleShot(0, [act] {
    ASSERT_NE(SelectMO::current(), nullptr);
    act(*SelectMO::current());
  });
  QTimer::singleShot(5000, [] {
    if (SelectMO::current()) SelectMO::current()->Command1_Action(ModuleNew::DesktopModel);
  });
}

TEST(ModelDialog, TheChoiceIsStoredOnTheLastSettingsLineAtOnce) {
  struct Case {
    std::function<void(SelectMO&)> act;
    int model;
  };
  const Case cases[] = {
      {[](SelectMO& d) { d.Command1[39]->click(); }, 39},
      {[](SelectMO& d) { d.Command1[37]->click(); }, 37},
      {[](SelectMO& d) { QTest::keyClick(&d, Qt::Key_Return); }, 37},  // Desktop is the default button
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    Declarations::App_App_Path = dir.path().toStdString() + "/";
    // Zeroing the model first shows that each case's value comes from the dialog.
    ModuleNew::DORUZ_MODEL = 0;
    whileAsked(c.act);
    SelectMO::instance()->exec();
    EXPECT_EQ(ModuleNew::DORUZ_MODEL, c.model);
    const auto lines = settingsLines(dir);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[49], std::to_string(c.model));
  }
}

TEST(ModelDialog, CannotBeLeftWithoutAChoice) {
  QTemporaryDir dir;
  Declarations::App_App_Path = dir.path().toStdString() + "/";
  bool stillAsking = false;
  whileAsked([&](SelectMO& d) {
    d.close();                              // the window manager's close
    QTest::keyClick(&d, Qt::Key_Escape);
    // Read after both close attempts and before the click, to show the dialog is still up with no
    // model set.
    stillAsking = d.isVisible() && ModuleNew::DORUZ_MODEL == 0;
    d.Command1[39]->click();
  });
  SelectMO::instance()->exec();
  EXPECT_TRUE(stillAsking);
  EXPECT_EQ(ModuleNew::DORUZ_MODEL, 39);
}

}  // namespace
