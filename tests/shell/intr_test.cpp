/*
 * Drives the start window's timer by hand, tick by tick, and checks both its counter g3 and the
 * order in which the three static hooks fire.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include "shell/intr.h"

namespace {

// The start window's sequence, tick by tick (the timer is driven by hand).
TEST(StartWindow, CreatesTheMenusPreparesThenShowsTheEditorAndCloses) {
  QCoreApplication::setApplicationVersion("9.8");
  std::vector<std::pair<int, std::string>> events;
  int tick = 0;
  Intr::createMenus() = [&] { events.emplace_back(tick, "menus"); };
  Intr::showEditor() = [&] { events.emplace_back(tick, "editor"); };
  Intr::prepareEditor() = [&] { events.emplace_back(tick, "prepare"); };

  QPointer<Intr> window = Intr::instance();
  window->Event_Open();
  EXPECT_TRUE(window->Timer3.isActive());
  EXPECT_EQ(window->Timer3.interval(), 400);
  EXPECT_EQ(window->Labver->text(), "Version 9.8");

  window->Timer3.stop();  // drive the ticks by hand
  std::vector<int> counters;
  for (tick = 1; tick <= 6; ++tick) {
    window->Timer3_Action();
    counters.push_back(window->g3);
  }
  // The counter jumps from 3 to 7 on the fourth tick; after the sixth the timer is stopped and the
  // window deletes itself.
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 7, 8, 9}));
  EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{2, "menus"}, {3, "prepare"}, {6, "editor"}}));
  EXPECT_FALSE(window->Timer3.isActive());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());

  // The hooks are static and capture this test's locals, so they are cleared before those locals
  // go.
  Intr::createMenus() = nullptr;
  Intr::showEditor() = nullptr;
  Intr::prepareEditor() = nullptr;
}

}  // namespace
