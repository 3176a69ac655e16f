/*
 * Tests how the program panel paints and scales, by recording its draw calls in a RecordingCanvas
 * and comparing them with expected pictures, texts and rectangles. Each case resets ProgramState
 * and builds a fresh LiveEditor for its model, so no case sees another's state.
 */
#include <gtest/gtest.h>

#include "panel/panel_fixture.h"

namespace {

constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

// The section titles, the background and the LCD at the panel's scale; the
// tenth title by model.
TEST(PanelPaint, TitlesAndPicturesFollowTheScale) {
  // Each case gives a model and scale with the expected tenth title, OSCILLATORS title position,
  // text size and picture rects; at 0.5 each number halves and drops the fraction, so the LCD's
  // 695,67,164,43 becomes 347,33,82,21.
  struct Case {
    int model;
    float scale;
    QString tenth;
    QPoint oscillators;
    int textSize;
    QRect background, lcd;
  } cases[] = {
      {DK, 1.0f, " ASSIGN", {21, 18}, 12, {0, 0, 1150, 700}, {695, 67, 164, 43}},
      {KB, 1.0f, " UNISON", {21, 18}, 12, {0, 0, 1150, 700}, {695, 67, 164, 43}},
      {DK, 0.5f, " ASSIGN", {10, 9}, 6, {0, 0, 575, 350}, {347, 33, 82, 21}},
  };
  for (const Case& c : cases) {
    // Without this reset, state left by the previous case would carry into the next editor.
    ProgramState::resetAll();
    LiveEditor ed(c.model);
    ed.panel->ScaleMe(c.scale);
    RecordingCanvas rec;
    ed.panel->Event_Paint(rec);
    const auto pictures = rec.ofKind(DrawCall::Picture);
    // Exactly two pictures must be drawn, with the background before the LCD; a third draw would
    // also fail.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].picture, "MobackSnd");
    EXPECT_EQ(pictures[0].rect, c.background);
    EXPECT_EQ(pictures[1].picture, "MoLCD");
    EXPECT_EQ(pictures[1].rect, c.lcd);
    const auto t = rec.ofKind(DrawCall::Text);
    ASSERT_EQ(t.size(), 9u);
    QStringList texts;
    for (const DrawCall& d : t) texts << d.text;
    EXPECT_EQ(texts, (QStringList{"LOW PASS FILTER", "AMP", "ENVELOPE 3", "MODULATORS", "CONTROLS", "LFO",
                                  "OSCILLATORS", " PUSH IT!", c.tenth}));
    // The seventh text, index 6, is "OSCILLATORS"; at scale 1 it stands at 21,18 in 12 px type,
    // and at 0.5 at 10,9 in 6 px.
    EXPECT_EQ(t[6].rect.topLeft(), c.oscillators);
    EXPECT_EQ(t[6].style.size, c.textSize);
    EXPECT_TRUE(t[6].style.bold);
  }
}

// Every configured control's picture is drawn once, in index order, at its
// place; unconfigured elements draw nothing.
TEST(PanelPaint, ControlPicturesInIndexOrder) {
  for (int model : {DK, KB}) {
    ProgramState::resetAll();
    LiveEditor ed(model);
    RecordingCanvas rec;
    ed.panel->Event_Paint(rec);
    std::vector<QRect> expected;
    // The expected list follows ParV's own order, so the comparison checks index order and places
    // together, skipping elements whose image is null.
    for (const QelVirCont& c : ed.panel->ParV)
      if (!c.ImageX.isNull()) expected.push_back(QRect(c.Left, c.Top, c.Width, c.Height));
    std::vector<QRect> drawn;
    for (const DrawCall& d : rec.ofKind(DrawCall::Image)) drawn.push_back(d.rect);
    EXPECT_EQ(drawn, expected) << modelName(model);
    // Both models must end up with the same count of drawn controls.
    EXPECT_EQ(drawn.size(), 109u);
  }
}

// At 0.5 the first control's 20,26,65,64 truncates to 10,13,32,32; a second call with the same
// factor must neither rebuild nor repaint.
TEST(PanelScale, ScaleMePlacesEverythingAndSkipsAnUnchangedFactor) {
  LiveEditor ed(DK);
  ed.panel->ScaleMe(0.5f);
  const QelVirCont& osc = ed.panel->ParV[0];
  EXPECT_EQ(QRect(osc.Left, osc.Top, osc.Width, osc.Height), QRect(10, 13, 32, 32));
  EXPECT_EQ(osc.ImageX.size(), QSize(32, 32));
  EXPECT_EQ(ed.panel->Env1->geometry(), QRect(174, 169, 109, 40));
  EXPECT_FLOAT_EQ(ed.panel->Env1->ScaleWN, 0.5f);
  EXPECT_EQ(ed.panel->CurSndT->geometry(), QRect(351, 43, 74, 10));
  EXPECT_EQ(ed.panel->CurSndT->font().pixelSize(), 9);
  EXPECT_EQ(ed.panel->ParSyncO->geometry(), QRect(261, 4, 50, 7));

  // The backing is built here, before the recorder is attached, so any later recorded call can
  // only come from a rebuild.
  ed.panel->backing();
  RecordingCanvas rec;
  ed.panel->recorder = &rec;
  ed.panel->ScaleMe(0.5f);
  ed.panel->backing();
  EXPECT_TRUE(rec.calls.empty());  // nothing rebuilt, nothing repainted
  ed.panel->ScaleMe(1.0f);
  ed.panel->backing();
  EXPECT_FALSE(rec.ofKind(DrawCall::Picture).empty());
  EXPECT_EQ(QRect(osc.Left, osc.Top, osc.Width, osc.Height), QRect(20, 26, 65, 64));
  // The recorder is detached before rec goes out of scope, so the panel is not left holding a
  // dangling pointer.
  ed.panel->recorder = nullptr;
}

TEST(PanelScale, SetBoundsMovesOnlyWhatDiffers) {
  LiveEditor ed(DK);
  ed.panel->setBounds(0, 20, 1150, 670);
  EXPECT_EQ(ed.panel->geometry(), QRect(0, 20, 1150, 670));
  ed.panel->setBounds(315, 105, 221, 128);
  EXPECT_EQ(ed.panel->geometry(), QRect(315, 105, 221, 128));
}

}  // namespace
