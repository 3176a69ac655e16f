#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <optional>
#include <set>

#include "core/state/declarations.h"
#include "editor/section/flash_ea.h"
#include "panel/panel_fixture.h"

namespace {

constexpr int DK = ModuleNew::DesktopModel;
constexpr int KB = ModuleNew::KeyboardModel;

// Controls stand where the model's panel has them (top as drawn, 16 above
// the table's top).
TEST(PanelPlaces, ModelsDifferWhereTheirPanelsDo) {
  struct Case {
    int model, index, left, top, width, height;
  } cases[] = {
      {DK, 5, 475, 26, 65, 64},    {KB, 5, 500, 26, 65, 64},    {DK, 19, 539, 26, 65, 64},
      {KB, 18, 565, 26, 65, 64},   {DK, 46, 728, 515, 65, 64},  {KB, 47, 727, 515, 65, 62},
      {DK, 16, 538, 99, 110, 32},  {KB, 93, 1017, 410, 110, 32}, {KB, 40, 435, 416, 65, 64},
      // the tempo knob has a line under it for its value
      {DK, 95, 1040, 5, 65, 80},   {KB, 101, 1040, 5, 65, 80},
  };
  for (const Case& c : cases) {
    ProgramState::resetAll();
    LiveEditor ed(c.model);
    const QelVirCont& v = ed.panel->ParV[static_cast<size_t>(c.index)];
    EXPECT_EQ(QRect(v.Left, v.Top, v.Width, v.Height), QRect(c.left, c.top, c.width, c.height))
        << modelName(c.model) << " " << c.index;
  }
}

// Strict edges, overlaps (the lower index wins) and scaled rectangles.
TEST(PanelHitTest, FindControlByCurrentRectangles) {
  struct Case {
    int model;
    float scale;
    int x, y, expected;
  } cases[] = {
      {DK, 1.0f, 20, 50, -1},     // on the left edge of "Osc 1 Freq"
      {DK, 1.0f, 21, 50, 0},      // one pixel inside
      {DK, 1.0f, 50, 26, -1},     // on its top edge (drawn at 42 - 16)
      {DK, 1.0f, 50, 27, 0},
      {DK, 1.0f, 85, 50, -1},     // shared edge of 0 and 1 belongs to neither
      {DK, 1.0f, 86, 600, 65},    // "Decay" over "Repeat Mode ": the lower index
      {KB, 1.0f, 86, 600, 66},
      {DK, 1.0f, 5, 5, -1},       // no control
      {DK, 0.5f, 11, 25, 0},      // 21,50 at half size
      {DK, 0.5f, 10, 25, -1},     // the scaled left edge
      {DK, 0.5f, 43, 300, 65},
  };
  for (const Case& c : cases) {
    ProgramState::resetAll();
    LiveEditor ed(c.model);
    ed.panel->ScaleMe(c.scale);
    EXPECT_EQ(ed.panel->FindControl(c.x, c.y), c.expected)
        << modelName(c.model) << " at " << c.scale << " (" << c.x << "," << c.y << ")";
  }
}

// No point of the panel, at any scale it is shown at, finds a control the
// model does not show: placeholders, unused bytes and the parked sequencer
// destinations.
TEST(PanelHitTest, HiddenElementsAreNeverHit) {
  struct Case {
    int model;
    std::vector<int> hidden;
  } cases[] = {{DK, {101, 102, 103, 104, 109, 110}}, {KB, {99, 100, 107, 108, 109, 110}}};
  for (const Case& c : cases) {
    ProgramState::resetAll();
    LiveEditor ed(c.model);
    for (float scale : {1.0f, 0.5f, static_cast<float>(1.0 / 2.6), 1.5f}) {
      ed.panel->ScaleMe(scale);
      const int w = ed.panel->scaled(1150), h = ed.panel->scaled(670);
      std::set<int> found;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) found.insert(ed.panel->FindControl(x, y));
      for (int i : c.hidden) EXPECT_EQ(found.count(i), 0u) << modelName(c.model) << " " << i << " at " << scale;
    }
  }
}

TEST(PanelHitTest, FindFlashDividesByTheScale) {
  struct Case {
    float scale;
    int x, y, expected;
  } cases[] = {
      {1.0f, 100, 100, 1},   {1.0f, 580, 200, -1},  // gap between filter and modulators
      {1.0f, 13, 50, -1},    {1.0f, 1100, 400, 10},
      {1.0f, 14, 155, 1},    {1.0f, 14, 156, -1},   // section 1 ends above y = 156
      {1.0f, 14, 157, -1},   {1.0f, 700, 156, 8},   // section 8 reaches y = 156
      {1.0f, 14, 165, 2},    {1.0f, 1137, 400, 10},
      {1.0f, 1138, 400, -1}, {0.5f, 300, 100, 5},
      {0.5f, 7, 77, 1},      {0.5f, 7, 78, -1},     // 14,156 once divided
      {0.5f, 550, 200, 10},  {static_cast<float>(1.0 / 2.6), 40, 40, 1},
  };
  LiveEditor ed(DK);
  for (const Case& c : cases) {
    ed.panel->ScaleMe(c.scale);
    EXPECT_EQ(ed.panel->FindFlash(c.x, c.y), c.expected) << c.scale << " (" << c.x << "," << c.y << ")";
  }
}

// Par_SetValue shows, and with send reports as a user change: the engine
// stores the byte and transmits it unless GONOT is held.
TEST(PanelValues, ParSetValueShowsAndOptionallySends) {
  struct Case {
    int model, index, value;
    bool send, gonot;
    int shown;
    std::vector<NrpnMessage> sent;
    int storedByte;  // -1: the edit buffer keeps its byte
  } cases[] = {
      {DK, 20, 99, false, false, 99, {}, -1},
      {DK, 20, 99, true, false, 99, {{15, 99}}, 99},
      {DK, 20, 99, true, true, 99, {}, 99},
      {DK, 95, 10, false, false, 30, {}, -1},     // tempo shows its minimum
      {DK, 25, 300, true, false, 254, {{20, 254}}, 254},
      {KB, 18, 64, true, false, 64, {{116, 64}}, 64},
      {KB, 105, 3, true, false, 3, {{94, 3}}, 3},
      {KB, 99, 5, true, false, 0, {}, -1},        // unused on the Keyboard
  };
  for (const Case& c : cases) {
    ProgramState::resetAll();
    LiveEditor ed(c.model);
    const int before = ed.editByte(c.index);
    {
      std::optional<Declarations::GonotGuard> quiet;
      if (c.gonot) quiet.emplace();
      ed.panel->Par_SetValue(c.index, c.value, c.send);
    }
    const std::string what = std::string(modelName(c.model)) + " " + std::to_string(c.index);
    EXPECT_EQ(ed.panel->ParV[static_cast<size_t>(c.index)].xValue, c.shown) << what;
    EXPECT_EQ(ed.sentNrpns(), c.sent) << what;
    EXPECT_EQ(ed.editByte(c.index), c.storedByte < 0 ? before : c.storedByte) << what;
  }
}

TEST(PanelValues, IndexesOutsideThePanelChangeNothing) {
  LiveEditor ed(DK);
  ed.panel->Par_SetValue(-1, 5, true);
  ed.panel->Par_SetValue(111, 5, true);
  EXPECT_EQ(ed.sentMessageCount(), 0u);
}

// A value change draws that control's picture straight into the surface.
TEST(PanelValues, ParSetValueRedrawsOnlyItsControl) {
  LiveEditor ed(DK);
  ed.panel->backing();  // the full paint
  RecordingCanvas rec;
  ed.panel->recorder = &rec;
  ed.panel->Par_SetValue(21, 77, false);
  const auto images = rec.ofKind(DrawCall::Image);
  ASSERT_EQ(images.size(), 1u);
  const QelVirCont& c = ed.panel->ParV[21];
  EXPECT_EQ(images[0].rect, QRect(c.Left, c.Top, c.Width, c.Height));
  EXPECT_TRUE(rec.ofKind(DrawCall::Picture).empty());  // no background
  ed.panel->recorder = nullptr;
}

// The mouse: presses go to the control under the pointer; its drag and
// release stay with it; a contextual click opens a section and leaves values.
TEST(PanelMouse, DragStaysWithThePressedKnob) {
  usePreferences(1, 1);  // linear vertical knobs
  LiveEditor ed(DK);
  ed.panel->Par_SetValue(21, 50, false);
  ASSERT_TRUE(ed.panel->Event_MouseDown(110, 220));  // "Resonance"
  EXPECT_EQ(ed.panel->CurControl, 21);
  ed.panel->Event_MouseDrag(110, 200);
  ed.panel->Event_MouseDrag(400, 190);  // far outside the knob
  ed.panel->Event_MouseUp(400, 190);
  EXPECT_EQ(ed.panel->ParV[21].xValue, 80);
  EXPECT_EQ(ed.editByte(21), 80);
  const auto sent = ed.sentNrpns();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), (NrpnMessage{16, 80}));
}

TEST(PanelMouse, PressesThatHitNothingAnswerFalse) {
  LiveEditor ed(DK);
  ASSERT_TRUE(ed.panel->Event_MouseDown(110, 220));
  EXPECT_FALSE(ed.panel->Event_MouseDown(5, 5));
  EXPECT_EQ(ed.panel->CurControl, 21);
  // the left edge of a knob is not the knob
  EXPECT_FALSE(ed.panel->Event_MouseDown(85, 220));
  EXPECT_EQ(ed.panel->CurControl, 21);
}

TEST(PanelMouse, ContextClickOpensTheSectionAndLeavesTheKnob) {
  LiveEditor ed(DK);
  ed.panel->Par_SetValue(21, 50, false);
  EXPECT_FALSE(ed.panel->Event_MouseDown(110, 220, true));
  EXPECT_EQ(ed.panel->ParV[21].xValue, 50);
  EXPECT_EQ(ed.sentMessageCount(), 0u);
  ASSERT_NE(FlashEA::existing(), nullptr);
  EXPECT_TRUE(FlashEA::existing()->isVisible());
  EXPECT_EQ(FlashEA::existing()->windowTitle(), "LOW PASS FILTER");
  // in the gap between sections nothing opens
  FlashEA::existing()->hide();
  ed.panel->Event_MouseDown(582, 300, true);
  EXPECT_FALSE(FlashEA::existing()->isVisible());
}

TEST(PanelMouse, WheelGoesToTheControlUnderThePointer) {
  usePreferences(1, 0);
  struct Case {
    int model, x, y, index;
    NrpnMessage sent;
  } cases[] = {
      {DK, 110, 220, 21, {16, 51}},
      {KB, 460, 450, 40, {28, 51}},  // "Pan Spread" takes the wheel though it ignores clicks
  };
  for (const Case& c : cases) {
    ProgramState::resetAll();
    usePreferences(1, 0);
    LiveEditor ed(c.model);
    ed.panel->Par_SetValue(c.index, 50, false);
    ed.panel->Event_MouseDown(50, 50);  // "Osc 1 Freq" pressed last
    EXPECT_FALSE(ed.panel->Event_MouseWheel(c.x, c.y, 0, 1));
    EXPECT_EQ(ed.panel->ParV[static_cast<size_t>(c.index)].xValue, 51) << modelName(c.model);
    EXPECT_EQ(ed.panel->CurControl, 0);
    EXPECT_EQ(ed.sentNrpns(), std::vector<NrpnMessage>{c.sent}) << modelName(c.model);
  }
}

TEST(PanelMouse, PanSpreadIgnoresClicks) {
  LiveEditor ed(KB);
  ed.panel->Par_SetValue(40, 50, false);
  EXPECT_FALSE(ed.panel->Event_MouseDown(460, 450));
  ed.panel->Event_MouseDrag(460, 300);
  ed.panel->Event_MouseUp(460, 300);
  EXPECT_EQ(ed.panel->ParV[40].xValue, 50);
  EXPECT_EQ(ed.sentMessageCount(), 0u);
}

TEST(PanelLabels, NameAndCategoryOpenTheirDialogsOnRelease) {
  LiveEditor ed(DK);
  std::vector<std::string> opened;
  PanelDialogs::rename() = [&](const ProgramRef& p, int bank, int index, const std::string& tag) {
    EXPECT_EQ(p, Declaration_Module::EVL_EDIT);
    opened.push_back("rename " + std::to_string(bank) + std::to_string(index) + tag);
  };
  PanelDialogs::categoryMenu() = [&](const std::string& tag) { opened.push_back("category " + tag); };
  EXPECT_TRUE(ed.panel->CurSndT_MouseDown(3, 3));
  ed.panel->CurSndT_MouseUp(500, 500);  // released far outside
  EXPECT_TRUE(ed.panel->CurSndC_MouseDown(3, 3));
  ed.panel->CurSndC_MouseUp(3, 3);
  EXPECT_FALSE(ed.panel->CurSndN_MouseDown(3, 3));
  EXPECT_EQ(opened, (std::vector<std::string>{"rename 00ED", "category ED"}));
  PanelDialogs::rename() = nullptr;
  PanelDialogs::categoryMenu() = nullptr;
}

}  // namespace

namespace {

// The same road with the window system's own mouse events: a left drag turns
// the knob under the press, a right click opens the section, a click on the
// number label never reaches the controls beneath the labels.
TEST(PanelMouse, RealMouseEvents) {
  usePreferences(1, 1);
  LiveEditor ed(DK);
  ed.panel->show();
  ed.panel->Par_SetValue(21, 50, false);
  QTest::mousePress(ed.panel.get(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 220));
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 205), ed.panel->mapToGlobal(QPointF(300, 205)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ed.panel.get(), &move);
  QTest::mouseRelease(ed.panel.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 205));
  EXPECT_EQ(ed.panel->ParV[21].xValue, 65);
  EXPECT_EQ(ed.sentNrpns().back(), (NrpnMessage{16, 65}));

  QTest::mouseClick(ed.panel.get(), Qt::RightButton, Qt::NoModifier, QPoint(40, 60));
  ASSERT_NE(FlashEA::existing(), nullptr);
  EXPECT_EQ(FlashEA::existing()->windowTitle(), "OSCILLATORS");

  const int pressed = ed.panel->CurControl;
  QTest::mouseClick(ed.panel->CurSndN, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(ed.panel->CurControl, pressed);
}

}  // namespace
