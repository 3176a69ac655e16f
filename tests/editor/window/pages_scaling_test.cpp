/*
 * Tests how the editor window lays out its pages as the width, the Display menu and the page
 * switch change. Each test opens the window through the fixture, drives it with resizeTo, Display
 * items, setSize or SwitchPanels, and reads back ScaleWN, the geometry and visibility of
 * window->EA and window->SQ, and the toolbar strip TBar. The expected numbers follow one rule: the
 * window scale is width / 1150, panel sizes are design pixels times that scale with fractions
 * dropped, and the 20-pixel strip above never scales.
 */
#include <QRect>

#include "editor/page_scaling.h"
#include "editor/sequencer_page.h"
#include "window_fixture.h"

namespace {

// One row of kPages: the window width and page asked for, then the scales and rectangles expected
// afterwards. sequencerPanel stays empty on Program rows.
struct PageCase {
  int width;
  bool sequencer;
  float scale;
  QRect programPanel;
  float panelScale;
  QRect sequencerPanel;  // when shown
};

// Design pixels times width / 1150, fractions dropped; the strip stays 20.
const PageCase kPages[] = {
    {1150, false, 1.0f, {0, 20, 1150, 670}, 1.0f, {}},
    {1150, true, 1.0f, {630, 190, 442, 257}, 0.38461539f, {0, 20, 1150, 670}},
    {575, false, 0.5f, {0, 20, 575, 335}, 0.5f, {}},
    {575, true, 0.5f, {315, 105, 221, 128}, 0.19230770f, {0, 20, 575, 335}},
    {1725, false, 1.5f, {0, 20, 1725, 1005}, 1.5f, {}},
    {1725, true, 1.5f, {945, 275, 663, 385}, 0.57692307f, {0, 20, 1725, 1005}},
    {380, false, 0.33043477f, {0, 20, 379, 221}, 0.33043477f, {}},
};

TEST_F(EditorWindowTest, PagesAreLaidOutAtTheScaleOfTheWindowWidth) {
  open();
  // Recorded at the opening width of 1150, where the strip has room for every button, so rows at
  // 1150 or wider can be compared with these design places.
  const QRect strip[11] = {window->TBar[0]->geometry(), window->TBar[1]->geometry(), window->TBar[2]->geometry(),
                           window->TBar[3]->geometry(), window->TBar[4]->geometry(), window->TBar[5]->geometry(),
                           window->TBar[6]->geometry(), window->TBar[7]->geometry(), window->TBar[8]->geometry(),
                           window->TBar[9]->geometry(), window->TBar[10]->geometry()};
  // On the sequencer page EA runs at 0.38461539 times the window scale. At 575 that gives 0.5 ×
  // 0.38461539 = 0.19230770, and the design place (630, 190) becomes x 315 and y 20 + 170 × 0.5 =
  // 105. At 380 the program width 1150 × 0.33043477 = 379.99 drops to 379.
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(testing::Message() << c.width << (c.sequencer ? " sequencer" : " program"));
    // the page first, then the width: a resize keeps the page
    if ((window->Panel_Mode == 1) != c.sequencer) window->SwitchPanels();
    resizeTo(c.width);
    EXPECT_FLOAT_EQ(window->ScaleWN, c.scale);
    EXPECT_EQ(window->EA->geometry(), c.programPanel);
    EXPECT_FLOAT_EQ(window->EA->ScaleWN, c.panelScale);
    EXPECT_TRUE(window->EA->isVisible());
    EXPECT_EQ(window->SQ->isVisible(), c.sequencer);
    if (c.sequencer) {
      EXPECT_EQ(window->SQ->geometry(), c.sequencerPanel);
      EXPECT_FLOAT_EQ(window->SQ->ScaleWN, c.scale);
    }
    EXPECT_EQ(window->TBar[9]->isVisible(), c.sequencer);
    EXPECT_EQ(window->TBar[10]->isVisible(), c.sequencer);
    // TBar[5]'s caption and command name the page it would switch to, not the page that is shown.
    EXPECT_EQ(window->TBar[5]->Caption, c.sequencer ? "Program" : "Sequencer");
    EXPECT_EQ(window->TBar[5]->CommandFlag, c.sequencer ? 97 : 98);
    // the strip keeps its design places wherever it has room for them all
    if (c.width >= 1150) {
      for (int i = 0; i < 11; ++i)
        EXPECT_EQ(window->TBar[static_cast<size_t>(i)]->geometry(), strip[i]) << "TBar(" << i << ")";
    }
  }
}

TEST_F(EditorWindowTest, OpensOnTheProgramPageAtScaleOne) {
  // half a received NRPN number from before the window opened
  MIDI_Module::PAR_MSB = 3;
  MIDI_Module::PAR_LSB = 9;
  open();
  // Opening must reset both halves to 255, so a half number left from before cannot combine with
  // the first one received afterwards.
  EXPECT_EQ(MIDI_Module::PAR_MSB, 255) << "no number part may be pending once the editor opens";
  EXPECT_EQ(MIDI_Module::PAR_LSB, 255);
  EXPECT_EQ(window->windowTitle(), "Corvanta");
  // 690 is the 670-pixel panel plus the 20-pixel strip.
  EXPECT_EQ(window->content()->size(), QSize(1150, 690)) << "the whole panel under the strip";
  EXPECT_EQ(window->Panel_Mode, 0);
  EXPECT_FLOAT_EQ(window->ScaleWN, 1.0f);
  EXPECT_EQ(window->EA->geometry(), QRect(0, 20, 1150, 670));
  EXPECT_FALSE(window->SQ->isVisible());
  // The hidden sequencer page is moved wholly left of the window, not only hidden.
  EXPECT_LT(window->SQ->geometry().right(), 0);
  // from the last shown button (Genetics, ending at 548) to 4 short of the right edge
  EXPECT_EQ(window->StatLab->geometry(), QRect(554, 3, 592, 14));
  // The two spare buttons, TBar[11] and TBar[12], sit above the top edge.
  for (int i : {11, 12}) EXPECT_LT(window->TBar[static_cast<size_t>(i)]->geometry().bottom(), 0);
}

// A fresh start opens at the size the Display menu gives its entry, the
// menu bar included, whatever the menu bar's height (two fonts).
TEST_F(EditorWindowTest, OpensAtTheSizeOfTheDisplayEntryInForce) {
  // Saved so the application font can be restored after both passes. A larger point size makes the
  // menu bar taller.
  const QFont font = QApplication::font();
  for (int points : {9, 20}) {
    SCOPED_TRACE(points);
    QFont larger = font;
    larger.setPointSize(points);
    QApplication::setFont(larger);
    open();
    ASSERT_TRUE(eventually([&] { return window->isVisible(); }));
    QApplication::processEvents();
    const QSize opened = window->size();
    // The content area below the menu bar gets the Display size, so the outer window must absorb
    // the menu bar's height.
    EXPECT_EQ(window->content()->size(), PageScaling::displaySize(PageScaling::OpeningPercent));
    // Going to 75 % and back to the opening percent must land on the same outer size, so the menu
    // bar's height is accounted for the same way each time.
    for (int percent : {75, PageScaling::OpeningPercent}) {
      window->menuItem("DisplayM", percent)->trigger();
      const QSize content = PageScaling::displaySize(percent);
      EXPECT_TRUE(eventually([&] { return window->content()->size() == content; })) << percent;
    }
    EXPECT_EQ(window->size(), opened);
    // Destroys the window so the next font's pass opens a fresh one.
    delete EditX::existing();
  }
  QApplication::setFont(font);
}

TEST_F(EditorWindowTest, GoingToTheSequencerAndBackRestoresThePanelExactly) {
  open();
  // 690 and 1000 are below the design width, so the round trip is also checked at scales other
  // than one.
  for (int width : {1150, 690, 1000}) {
    resizeTo(width);
    const QRect before = window->EA->geometry();
    const float scale = window->EA->ScaleWN;
    // The rectangle of one EA control is taken before the switch so it can be compared after
    // coming back.
    const QRect knob(window->EA->ParV[20].Left, window->EA->ParV[20].Top, window->EA->ParV[20].Width,
                     window->EA->ParV[20].Height);
    window->SwitchPanels();
    EXPECT_LT(window->EA->ParV[20].Width, knob.width()) << "the thumbnail's controls are smaller";
    window->SwitchPanels();
    EXPECT_EQ(window->EA->geometry(), before) << width;
    // Compared exactly, not as nearly equal floats, so any rounding drift from the round trip
    // fails.
    EXPECT_EQ(window->EA->ScaleWN, scale);
    EXPECT_EQ(QRect(window->EA->ParV[20].Left, window->EA->ParV[20].Top, window->EA->ParV[20].Width,
                    window->EA->ParV[20].Height),
              knob);
    EXPECT_LT(window->SQ->geometry().right(), 0) << "the sequencer page is parked left of the window";
  }
}

TEST_F(EditorWindowTest, DisplayMenuSizesTheWindowAndScalesThePanels) {
  open();
  struct Case {
    int percent;
    QSize content;
    float scale;
  };
  // Width is 1150 × percent, with halves rounded up. The scale is width / 1150, and the height is
  // 20 + 670 × scale with fractions dropped. Worked example at 75 %: 862.5 gives 863, 863 / 1150 =
  // 0.7504348, and 670 × 0.7504348 = 502.8 gives 502, plus 20 is 522.
  const Case cases[] = {{50, {575, 355}, 0.5f},     {75, {863, 522}, 0.7504348f}, {100, {1150, 690}, 1.0f},
                        {125, {1438, 857}, 1.2504348f}, {150, {1725, 1025}, 1.5f}};
  for (const Case& c : cases) {
    QAction* item = window->menuItem("DisplayM", c.percent);
    ASSERT_NE(item, nullptr) << c.percent;
    item->trigger();
    EXPECT_TRUE(eventually([&] { return window->content()->size() == c.content; })) << c.percent;
    EXPECT_FLOAT_EQ(window->ScaleWN, c.scale) << c.percent;
    // Display items run as commands and carry no check mark.
    EXPECT_FALSE(item->isChecked());
  }
  // only the height changed: nothing rescales
  const QRect panel = window->EA->geometry();
  // Only the height grows at the 150 % width, so EA keeps its place and size.
  window->setSize(1725, 800);
  EXPECT_TRUE(eventually([&] { return window->content()->height() == 800; }));
  EXPECT_EQ(window->EA->geometry(), panel);
  // the window's limits hold for every size asked for
  window->setSize(2000, 2000);
  // Content is held to at most 1725 by 1050 and at least 380 by 64, whatever setSize asks for.
  EXPECT_TRUE(eventually([&] { return window->content()->size() == QSize(1725, 1050); }));
  window->setSize(100, 10);
  EXPECT_TRUE(eventually([&] { return window->content()->size() == QSize(380, 64); }));
  // 380 / 1150 = 0.33043477, the scale at the least width.
  EXPECT_FLOAT_EQ(window->ScaleWN, 0.33043477f);
}

}  // namespace
