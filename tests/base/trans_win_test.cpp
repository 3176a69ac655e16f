/*
 * Checks TransWin, the single slider popup that sets a window's opacity. open(window, slot) shows
 * the popup and loads the slider from Declaration_Module::TransPar[slot]. Moving the slider sets
 * that window's opacity live and stores the percentage in the slot. applyRemembered puts a stored
 * value onto a new window. The slot table is shared by the windows, so BankManager and Morpher
 * both use slot 7.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSlider>
#include <QWidget>

#include "base/trans_win.h"
#include "core/state/declaration_module.h"

namespace {

// These are the slot numbers the windows use. BankManager and Morpher share slot 7.
constexpr int Banks = 5, BankManager = 7, Morpher = 7, Piano = 9;

double opacity(const QWidget& w) { return w.windowOpacity(); }

TEST(Transparency, TheSliderSetsTheWindowLiveAndTheSlotKeepsIt) {
  QWidget banks;
  TransWin::open(&banks, Banks);
  TransWin* popup = TransWin::existing();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->size(), QSize(160, 35));
  EXPECT_EQ(popup->Slider1->value(), 100);
  EXPECT_EQ(popup->StaticT->text(), "100 %");
  // Opening the popup alone must not change the window's opacity.
  EXPECT_DOUBLE_EQ(opacity(banks), 1.0) << "nothing applied until the slider moves";

  // Several setValue calls in a row stand for a drag, and only the last value must remain.
  for (int value : {80, 55, 40}) popup->Slider1->setValue(value);  // a drag
  EXPECT_EQ(popup->StaticT->text(), "40 %");
  EXPECT_NEAR(opacity(banks), 0.40, 0.01);
  EXPECT_EQ(Declaration_Module::TransPar[Banks], 40);

  // the program banks window opened again takes its value back
  QWidget reopened;
  TransWin::applyRemembered(&reopened, Banks);
  EXPECT_NEAR(opacity(reopened), 0.40, 0.01);
  QWidget untouched;
  TransWin::applyRemembered(&untouched, Piano);
  // The Piano slot is never set in this test, so a window given its remembered value stays fully
  // opaque.
  EXPECT_DOUBLE_EQ(opacity(untouched), 1.0);
}

TEST(Transparency, SlotsAreSharedAsTheWindowsShareThem) {
  QWidget bankManager, morpher, piano;
  TransWin::open(&bankManager, BankManager);
  TransWin* popup = TransWin::existing();
  popup->Slider1->setValue(30);
  TransWin::open(&morpher, Morpher);
  EXPECT_EQ(popup->Slider1->value(), 30) << "the bank manager's value";
  EXPECT_DOUBLE_EQ(opacity(morpher), 1.0) << "unchanged until the slider moves";

  popup->Slider1->setValue(60);
  TransWin::open(&piano, Piano);
  // Slot 0 counts as never set, so the popup keeps its previous slider value and stored slot value
  // stays 0.
  EXPECT_EQ(popup->Slider1->value(), 60) << "a slot never set keeps the slider where it was";
  EXPECT_EQ(popup->StaticT->text(), "60 %");
  EXPECT_DOUBLE_EQ(opacity(piano), 1.0);
  EXPECT_EQ(Declaration_Module::TransPar[Piano], 0);

  popup->Slider1->setValue(5);
  // A request for 5 is raised to 10, and the opacity follows at 0.10.
  EXPECT_EQ(popup->Slider1->value(), 10) << "never below 10 %";
  EXPECT_NEAR(opacity(piano), 0.10, 0.01);
}

TEST(Transparency, AnotherWindowActivatedHidesThePopupAndKeepsTheValue) {
  QWidget banks;
  TransWin::open(&banks, Banks);
  TransWin* popup = TransWin::existing();
  popup->Slider1->setValue(70);
  // A deactivate event sent straight to the popup stands for the user activating another window.
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(popup, &deactivate);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(Declaration_Module::TransPar[Banks], 70);
  EXPECT_NEAR(opacity(banks), 0.70, 0.01);
  TransWin::open(&banks, Banks);
  EXPECT_TRUE(popup->isVisible());
  // Opening again must reuse the same popup rather than create a second one.
  EXPECT_EQ(popup, TransWin::existing()) << "one popup for the run";
}

TEST(Transparency, NoSlotOutsideTheTable) {
  QWidget w;
  // Slots -1 and 51 lie outside the table. Opening or applying them must leave the window at full
  // opacity.
  for (int slot : {-1, 51}) {
    TransWin::open(&w, slot);
    TransWin::applyRemembered(&w, slot);
  }
  EXPECT_DOUBLE_EQ(opacity(w), 1.0);
}

}  // namespace
