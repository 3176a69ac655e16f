#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/grand_piano_class.h"
#include "controls/qel_led.h"
#include "fakes.h"

// The widgets take Qt's mouse events the way the panels expect: a taken
// press brings its release back wherever it happens, a declined one does not.
namespace {

TEST(QtEvents, ClickOnAWidgetControlArrivesAsPressAndRelease) {
  InstalledSinks sinks;
  QelLed led;
  led.SetMe("Adj Osc 1+2", 600, 522, 25, 100, 15, 0, 1);
  led.show();
  QTest::mouseClick(&led, Qt::LeftButton, Qt::NoModifier, QPoint(10, 7));
  EXPECT_EQ(sinks.commands.commands, (std::vector<CommandCall>{{0, 600, 0, 1}}));
  EXPECT_FALSE(led.Down);
}

TEST(QtEvents, ContextClickOnThePianoIsNotTaken) {
  GrandPiano_Class piano;
  piano.resize(744, 108);
  piano.show();
  QSignalSpy on(&piano, &GrandPiano_Class::Key_ON), off(&piano, &GrandPiano_Class::Key_OFF);
  QTest::mouseClick(&piano, Qt::RightButton, Qt::NoModifier, QPoint(5, 80));
  EXPECT_EQ(on.count(), 0);
  QTest::mouseClick(&piano, Qt::LeftButton, Qt::NoModifier, QPoint(5, 80));
  EXPECT_EQ(on.count(), 1);
  EXPECT_EQ(off.count(), 1);
}

TEST(QtEvents, PressThePianoDeclinesBringsNoRelease) {
  // a declined press brings neither drags that play keys nor the release
  // that lets go of every key shown pressed, including the host's held notes
  struct Case { Qt::MouseButton button; QPoint at; };
  const Case cases[] = {{Qt::LeftButton, {5, 100}}, {Qt::RightButton, {5, 80}}};
  for (const auto& k : cases) {
    GrandPiano_Class piano;
    piano.resize(744, 108);
    piano.show();
    piano.DragMe = true;
    piano.PaintKeyDN(7);
    QSignalSpy on(&piano, &GrandPiano_Class::Key_ON), off(&piano, &GrandPiano_Class::Key_OFF);
    QTest::mousePress(&piano, k.button, Qt::NoModifier, k.at);
    QTest::mouseMove(&piano, QPoint(40, 80));  // over the keys with the button held
    QTest::mouseRelease(&piano, k.button, Qt::NoModifier, QPoint(40, 80));
    EXPECT_EQ(on.count(), 0) << k.at.y();
    EXPECT_EQ(off.count(), 0) << k.at.y();
    EXPECT_TRUE(piano.KON[7]) << k.at.y();
  }
}

}  // namespace
