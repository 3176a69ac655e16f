/*
 * Drives QelVirCont, the configurable panel control, through set-up, value updates, painting and
 * mouse input, while InstalledSinks captures every parameter change it reports. The recurring rule
 * is a round trip. User input only reports a value through the sink, and xValue, the frame and the
 * caption change only when setValue or ValueChanged is called, as the engine does in reply.
 * Painting goes to a RecordingCanvas hooked into recorder, so tests compare draw calls rather than
 * pixels. usePreferences sets the shared wheel step and knob mode before each input test.
 */
#include <gtest/gtest.h>

#include "controls/control_links.h"
#include "controls/qel_vir_cont.h"
#include "core/captions/caption_module.h"
#include "fakes.h"

namespace {

constexpr int kPlain = 7;  // a display kind shown as the plain number

// Builds a 65x64 knob at parameter index 12 with NRPN 15, so a sending setValue reports (1, 12,
// kind, 15, value, true).
QelVirCont knob(int min = 0, int max = 127, int param = kPlain) {
  QelVirCont c;
  c.InitializeMe(12, "Cutoff", 20, 42, 65, 64, min, max, QelVirCont::Knob, param, 0);
  c.NRPN = 15;
  return c;
}

// Builds a control of any kind at index 40 with NRPN 44, so its reports carry 40 and 44.
QelVirCont control(int kind, int width, int height, const char* caption = "Sync") {
  QelVirCont c;
  c.InitializeMe(40, caption, 100, 100, width, height, 0, 127, kind, kPlain, 0);
  c.NRPN = 44;
  return c;
}

TEST(VirtualControl, SetUpAndScaleGeometry) {
  QelVirCont c;
  c.InitializeMe(0, "Osc 1 Freq", 20, 42, 65, 64, 0, 120, QelVirCont::Knob, 0, 0);
  // The stored top is 16 less than the one passed, so 42 becomes 26.
  EXPECT_EQ(QRect(c.Left, c.Top, c.Width, c.Height), QRect(20, 26, 65, 64));
  // For this knob, Range is the span of 0..120.
  EXPECT_EQ(c.Range, 120);
  EXPECT_EQ(c.KnobIndex, 0);
  EXPECT_EQ(c.xValue, 0);
  EXPECT_EQ(c.ScaleWN, 1.0f);
  EXPECT_EQ(c.ImageX.size(), QSize(65, 64));
  EXPECT_EQ(c.paintCount, 0) << "nothing is painted at set-up";

  // ScaleMe rescales both the geometry and the picture and repaints once; at 0.5, a width of 65
  // truncates to 32.
  c.ScaleMe(0.5f);
  EXPECT_EQ(QRect(c.Left, c.Top, c.Width, c.Height), QRect(10, 13, 32, 32));
  EXPECT_EQ(c.ImageX.size(), QSize(32, 32));
  EXPECT_EQ(c.paintCount, 1);

  c.ScaleMe(0.01f);  // scaled to nothing: no picture, and painting does nothing
  EXPECT_TRUE(c.ImageX.isNull());
  EXPECT_EQ(c.paintCount, 1);
}

TEST(VirtualControl, SetValueClampsWhatItStoresShowsAndSends) {
  struct Case { int min, max, value; bool send; int stored, frame; bool sent; };
  // The stored value and the report are both clamped: 200 on 0..127 stores and sends 127, and -5
  // on 30..250 stores and sends 30. With send false the control still clamps and repaints but
  // reports nothing.
  const Case cases[] = {
      {0, 127, 200, false, 127, 55, false},
      {0, 127, 200, true, 127, 55, true},
      {0, 127, 64, true, 64, 28, true},
      {30, 250, -5, true, 30, 0, true},
      {0, 5, 2, false, 2, 22, false},
  };
  for (const auto& k : cases) {
    InstalledSinks sinks;
    QelVirCont c = knob(k.min, k.max, CaptionModule::Kind::Note);
    c.setValue(k.value, k.send);
    EXPECT_EQ(c.xValue, k.stored) << k.value;
    EXPECT_EQ(c.KnobIndex, k.frame) << k.value;
    // The caption comes from SndValDes for the clamped value, not for the raw argument.
    EXPECT_EQ(c.xCaption, QString::fromStdString(CaptionModule::SndValDes(CaptionModule::Kind::Note, k.stored)));
    EXPECT_EQ(c.paintCount, 1);
    const std::vector<ParamCall> expected =
        k.sent ? std::vector<ParamCall>{{1, 12, CaptionModule::Kind::Note, 15, k.stored, true}}
               : std::vector<ParamCall>{};
    EXPECT_EQ(sinks.params.calls, expected) << k.value;
  }
}

TEST(VirtualControl, SendChangeReportsOnlyANewClampedValue) {
  InstalledSinks sinks;
  QelVirCont c = knob();
  c.setValue(127, false);
  // Send_Change compares chValue with xValue. When they are equal, or equal after clamping (130
  // becomes 127), it sends nothing and leaves chValue clamped.
  c.chValue = 127;
  c.Send_Change();
  c.chValue = 130;
  c.Send_Change();
  EXPECT_EQ(c.chValue, 127);
  EXPECT_TRUE(sinks.params.calls.empty());
  // With nothing sent, CallType stays at 0.
  EXPECT_EQ(c.CallType, 0);

  c.chValue = 100;
  c.Send_Change();
  EXPECT_EQ(sinks.params.calls, (std::vector<ParamCall>{{1, 12, kPlain, 15, 100, true}}));
  EXPECT_EQ(c.xValue, 127) << "the control waits for the engine to call back";
  EXPECT_EQ(c.KnobIndex, 55);
}

TEST(VirtualControl, ControlWithoutParameterNeverCallsTheEngine) {
  struct Case { bool setUp; int xIndex, nrpn; bool reaches; };
  // Only two set-ups reach the sink: index 12 with NRPN 15, and index 0 with NRPN 0. Index 109
  // with NRPN 0, index -1, and a control never set up all stay silent.
  const Case cases[] = {
      {true, 12, 15, true},
      {true, 0, 0, true},     // the one parameter that has NRPN 0
      {true, 109, 0, false},  // a placeholder row without an NRPN
      {true, -1, 15, false},
      {false, 0, 0, false},   // never set up
  };
  for (const auto& k : cases) {
    InstalledSinks sinks;
    QelVirCont c;
    if (k.setUp) c.InitializeMe(k.xIndex, "X", 0, 16, 120, 32, 0, 127, QelVirCont::ValueBox, kPlain, 0);
    c.NRPN = k.nrpn;
    usePreferences(1, 0);
    c.setValue(5, true);
    c.chValue = 9;
    c.Send_Change();
    c.MouseWheel(1);
    if (c.MouseDown(10, 5)) c.MouseUp(10, 5);
    EXPECT_EQ(!sinks.params.calls.empty(), k.reaches) << k.xIndex << "/" << k.nrpn;
    if (k.reaches) {
      // The four reports are setValue, Send_Change (9 against the shown 5), one wheel step, and
      // the value-box pop-up request completed by the release at y 5.
      EXPECT_EQ(sinks.params.calls.size(), 4u);
    }
  }
}

TEST(VirtualControl, ValueChangedShowsTheCallersCaptionAndNeverReports) {
  InstalledSinks sinks;
  QelVirCont c = knob();
  c.setValue(10, false);
  const QString shown = c.xCaption;
  c.ValueChanged(10, "ten");
  EXPECT_EQ(c.paintCount, 1) << "the value already shown: not even a repaint";
  EXPECT_EQ(c.xCaption, shown);
  // ValueChanged clamps the way setValue does (200 becomes 127, frame 55) but shows the caller's
  // text instead of a SndValDes caption. ValueChanging clamps the same way without painting, and
  // neither of them goes to the sink.
  c.ValueChanged(200, "top");
  EXPECT_EQ(c.xValue, 127);
  EXPECT_EQ(c.KnobIndex, 55);
  EXPECT_EQ(c.xCaption, "top");
  EXPECT_EQ(c.paintCount, 2);
  c.ValueChanging(-4, "low");
  EXPECT_EQ(c.xValue, 0);
  EXPECT_EQ(c.KnobIndex, 0);
  EXPECT_EQ(c.xCaption, "low");
  EXPECT_EQ(c.paintCount, 2) << "ValueChanging does not paint";
  EXPECT_TRUE(sinks.params.calls.empty());
}

TEST(VirtualControlPainting, FacesOfEachKind) {
  struct Case {
    int kind, width, height, value;
    float scale;
    const char* picture;  // the face picture, or nullptr for none
    QRect source, dest;
  };
  // The knob picture is a strip of frames spaced 52 pixels apart, each 51x51 and starting 8 pixels
  // down, so frame 55 begins at x 2860. At scale 1 the face sits at x 7 of the 65-wide control; at
  // 0.5 it shrinks to 25x25 at x 3. The value box's picture is right-aligned (120 - 14 = 106, and
  // 240 - 28 = 212 at scale 2). LED values 0, 1 and 2 pick the R01, R11 and R21 pictures, and 3
  // draws none.
  const Case cases[] = {
      {QelVirCont::Knob, 65, 64, 0, 1.0f, "KnobArrayMO", {0, 8, 51, 51}, {7, 0, 51, 51}},
      {QelVirCont::Knob, 65, 64, 127, 1.0f, "KnobArrayMO", {52 * 55, 8, 51, 51}, {7, 0, 51, 51}},
      {QelVirCont::Knob, 65, 64, 0, 0.5f, "KnobArrayMO", {0, 8, 51, 51}, {3, 0, 25, 25}},
      {QelVirCont::ValueBox, 120, 32, 3, 1.0f, "LabelBoxR", {0, 0, 14, 18}, {106, 0, 14, 18}},
      {QelVirCont::ValueBox, 120, 32, 3, 2.0f, "LabelBoxR", {0, 0, 14, 18}, {212, 0, 28, 36}},
      {QelVirCont::LedLeft, 65, 16, 0, 1.0f, "IledR01", {0, 0, 20, 11}, {0, 3, 20, 11}},
      {QelVirCont::LedLeft, 65, 16, 1, 1.0f, "IledR11", {0, 0, 20, 11}, {0, 3, 20, 11}},
      {QelVirCont::LedLeft, 65, 16, 2, 1.0f, "IledR21", {0, 0, 20, 11}, {0, 3, 20, 11}},
      {QelVirCont::LedLeft, 65, 16, 3, 1.0f, nullptr, {}, {}},
      {QelVirCont::LedCentred, 68, 30, 1, 1.0f, "IledR11", {0, 0, 20, 11}, {24, 3, 20, 11}},
      {-1, 65, 64, 5, 1.0f, nullptr, {}, {}},
  };
  for (const auto& k : cases) {
    QelVirCont c;
    c.InitializeMe(1, "Label", 0, 16, k.width, k.height, 0, 127, k.kind, kPlain, 0);
    c.ScaleMe(k.scale);
    RecordingCanvas rec;
    c.recorder = &rec;
    c.setValue(k.value, false);
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.calls.front().kind, DrawCall::FillRect) << "the background is cleared first";
    EXPECT_EQ(rec.calls.front().rect, QRect(0, 0, c.Width, c.Height));
    EXPECT_EQ(rec.calls.front().colour, rgb(0x363A3F));
    const auto pictures = rec.ofKind(DrawCall::Picture);
    if (!k.picture) {
      EXPECT_TRUE(pictures.empty()) << k.kind << "/" << k.value;
      continue;
    }
    ASSERT_FALSE(pictures.empty()) << k.kind;
    EXPECT_EQ(pictures.back().picture, k.picture) << k.kind << "/" << k.value;
    EXPECT_EQ(pictures.back().source, k.source) << k.kind << "/" << k.value;
    EXPECT_EQ(pictures.back().rect, k.dest) << k.kind << "/" << k.value;
  }
}

TEST(VirtualControlPainting, ValueTextAndLabelPlaces) {
  struct Case {
    int kind, width, height;
    float scale;
    QPoint valueAt;  // (-1, -1): no value text
    int valueSize;
    QPoint labelAt;  // (-1, -1): no label
    int labelSize;
  };
  // value 10 of a plain kind: a 2-byte text; label "Label": 5 bytes
  const Case cases[] = {
      {QelVirCont::Knob, 65, 64, 1.0f, {27, 46}, 10, {18, 58}, 11},
      {QelVirCont::Knob, 65, 64, 0.5f, {13, 23}, 5, {9, 29}, 5},
      // a knob with room for a line under it: the value under the knob, the label under that
      {QelVirCont::Knob, 65, 80, 1.0f, {27, 62}, 10, {18, 75}, 11},
      {QelVirCont::ValueBox, 120, 32, 1.0f, {8, 13}, 10, {46, 29}, 11},
      {QelVirCont::LedLeft, 65, 16, 1.0f, {-1, -1}, 0, {30, 12}, 11},
      {QelVirCont::LedCentred, 68, 30, 2.0f, {-1, -1}, 0, {40, 56}, 22},
      {-1, 65, 64, 1.0f, {-1, -1}, 0, {-1, -1}, 0},
  };
  // An 80-high knob puts the value and label 16 pixels lower than a 64-high one. Text sizes follow
  // the scale: 10 and 11 at 1.0, 5 at 0.5, and 22 at 2.0.
  for (const auto& k : cases) {
    QelVirCont c;
    c.InitializeMe(1, "Label", 0, 16, k.width, k.height, 0, 127, k.kind, kPlain, 0);
    c.ScaleMe(k.scale);
    RecordingCanvas rec;
    c.recorder = &rec;
    c.setValue(10, false);
    std::vector<DrawCall> values, labels;
    // Texts are split by content, so anything other than "Label" counts as the value text.
    for (const auto& t : rec.ofKind(DrawCall::Text)) (t.text == "Label" ? labels : values).push_back(t);
    if (k.valueAt.x() < 0) {
      EXPECT_TRUE(values.empty()) << k.kind;
    } else {
      ASSERT_EQ(values.size(), 1u) << k.kind;
      EXPECT_EQ(values[0].rect.topLeft(), k.valueAt) << k.kind << " at " << k.scale;
      EXPECT_EQ(values[0].style.size, k.valueSize) << k.kind << " at " << k.scale;
    }
    if (k.labelAt.x() < 0) {
      EXPECT_TRUE(labels.empty()) << k.kind;
    } else {
      ASSERT_EQ(labels.size(), 1u) << k.kind;
      EXPECT_EQ(labels[0].rect.topLeft(), k.labelAt) << k.kind << " at " << k.scale;
      EXPECT_EQ(labels[0].style.size, k.labelSize) << k.kind << " at " << k.scale;
    }
  }
}

TEST(VirtualControlInput, ValueBoxAsksForItsPopUpFromTheTopStripOnly) {
  struct Case { int pressY, releaseY; bool captured, asks; };
  // A press at y 17 or less is captured and y 20 is not. The pop-up request goes out only when the
  // release y is also 17 or less: 0 to 5 and 17 to 17 ask, but 17 to 18 does not.
  const Case cases[] = {{17, 17, true, true}, {0, 5, true, true}, {17, 18, true, false}, {20, 5, false, false}};
  for (const auto& k : cases) {
    InstalledSinks sinks;
    QelVirCont c = control(QelVirCont::ValueBox, 120, 32);
    c.Max = 99;
    EXPECT_EQ(c.MouseDown(50, k.pressY), k.captured) << k.pressY;
    if (k.captured) c.MouseUp(300, k.releaseY);  // the release's x is not looked at
    const std::vector<ParamCall> expected =
        k.asks ? std::vector<ParamCall>{{99, 40, kPlain, 44, 99, true}} : std::vector<ParamCall>{};
    EXPECT_EQ(sinks.params.calls, expected) << k.pressY << "->" << k.releaseY;
    c.MouseDrag(50, 100);
    EXPECT_EQ(sinks.params.calls, expected) << "a drag on a value box changes nothing";
  }
}

TEST(VirtualControlInput, LedSwitchesToggleWithinTheirColumn) {
  struct Case { int kind, width; float scale; int x, shown; std::optional<int> reported; };
  // The hit column follows the LED picture. LedLeft accepts x up to 24 at scale 1 and up to 49 at
  // scale 2, and LedCentred accepts 25 to 43 on a 68-wide control. A hit reports 1 when the LED
  // shows 0, and 0 when it shows 1 or 2.
  const Case cases[] = {
      {QelVirCont::LedLeft, 65, 1.0f, 24, 1, 0},
      {QelVirCont::LedLeft, 65, 1.0f, 25, 1, std::nullopt},
      {QelVirCont::LedLeft, 65, 2.0f, 49, 0, 1},
      {QelVirCont::LedCentred, 68, 1.0f, 25, 0, 1},
      {QelVirCont::LedCentred, 68, 1.0f, 24, 0, std::nullopt},
      {QelVirCont::LedCentred, 68, 1.0f, 44, 0, std::nullopt},
      {QelVirCont::LedCentred, 68, 1.0f, 43, 2, 0},
  };
  for (const auto& k : cases) {
    InstalledSinks sinks;
    QelVirCont c = control(k.kind, k.width, 30);
    c.ScaleMe(k.scale);
    c.setValue(k.shown, false);
    EXPECT_FALSE(c.MouseDown(k.x, 5)) << "an LED press is not captured";
    if (k.reported) {
      ASSERT_EQ(sinks.params.calls.size(), 1u) << k.x;
      EXPECT_EQ(sinks.params.calls[0].value, *k.reported);
    } else {
      EXPECT_TRUE(sinks.params.calls.empty()) << k.x;
    }
    EXPECT_EQ(c.xValue, k.shown) << "the LED shows the old state until the engine calls back";
  }
}

TEST(VirtualControlInput, PressAndDragByKind) {
  // shown value, then a press at (3, 3) and a drag to (3, 20); what each
  // reports, and whether the press captures the mouse
  struct Case { int kind, shown; bool captured; std::optional<int> onPress, onDrag; };
  // Only Toggle and LedLeft report on the press, each with the toggled state. The vertical slider
  // reports only on the drag, and no kind in this table captures the press.
  const Case cases[] = {
      {QelVirCont::Toggle, 0, false, 1, std::nullopt},
      {QelVirCont::Toggle, 1, false, 0, std::nullopt},
      {QelVirCont::DragMark, 5, false, std::nullopt, std::nullopt},
      // slider 0..127: 2 units per pixel, 127 - trunc(20 - 15.5) * 2
      {QelVirCont::VerticalSlider, 0, false, std::nullopt, 119},
      {QelVirCont::LedLeft, 1, false, 0, std::nullopt},
      {QelVirCont::LedCentred, 1, false, std::nullopt, std::nullopt},  // (3, 3) is left of its LED
      {-1, 5, false, std::nullopt, std::nullopt},
  };
  for (const auto& k : cases) {
    InstalledSinks sinks;
    usePreferences(1, 1);
    QelVirCont c = control(k.kind, 68, 92);
    c.setValue(k.shown, false);
    EXPECT_EQ(c.MouseDown(3, 3), k.captured) << "kind " << k.kind;
    const std::vector<ParamCall> pressed =
        k.onPress ? std::vector<ParamCall>{{1, 40, kPlain, 44, *k.onPress, true}} : std::vector<ParamCall>{};
    EXPECT_EQ(sinks.params.calls, pressed) << "kind " << k.kind;
    sinks.params.calls.clear();
    c.MouseDrag(3, 20);
    const std::vector<ParamCall> dragged =
        k.onDrag ? std::vector<ParamCall>{{1, 40, kPlain, 44, *k.onDrag, true}} : std::vector<ParamCall>{};
    EXPECT_EQ(sinks.params.calls, dragged) << "kind " << k.kind;
    c.MouseUp(3, 20);
    EXPECT_FALSE(c.DragOn);
    EXPECT_EQ(c.xValue, k.shown) << "shown only when the engine calls back";
  }
  QelVirCont slider = control(QelVirCont::VerticalSlider, 30, 92);
  // These are the numbers behind the 119 above: a thumb 31 tall, so half of it is 15.5, and 2
  // units per pixel.
  EXPECT_EQ(slider.THUMBSize, 31);
  EXPECT_EQ(slider.Range, 2);
  EXPECT_EQ(slider.ThumbPosition, 64) << "thumb placed for Min at set-up";
  slider.setValue(100, false);
  // A higher value moves the thumb up, so 100 places it at 14.
  EXPECT_EQ(slider.ThumbPosition, 14);
}

TEST(VirtualControlInput, CircularKnobDrag) {
  struct Case { int x, y; std::optional<int> reported; };
  // a 65-wide knob: centre (32, 32); it shows 10 when the drag starts
  const Case cases[] = {
      {32, 0, 63}, {0, 32, 24}, {64, 32, 102}, {32, 60, 0},
      {27, 35, std::nullopt},  // the angle of the shown value: no change
      {32, 32, std::nullopt},  // the centre gives no angle
  };
  // The expected offsets equal knobTurnOffset for the same points, since a 65-wide knob turns
  // around (32, 32).
  for (const auto& k : cases) {
    InstalledSinks sinks;
    usePreferences(1, 0);
    QelVirCont c = knob();
    c.setValue(10, false);
    // Knob mode 0 is circular and this press is captured, so the drags take the angle path.
    ASSERT_TRUE(c.MouseDown(40, 40));
    c.MouseDrag(k.x, k.y);
    if (k.reported) {
      ASSERT_EQ(sinks.params.calls.size(), 1u) << k.x << "," << k.y;
      EXPECT_EQ(sinks.params.calls[0].value, *k.reported);
    } else {
      EXPECT_TRUE(sinks.params.calls.empty()) << k.x << "," << k.y;
    }
  }
}

TEST(VirtualControlInput, CircularDragStartsFromTheShownValue) {
  InstalledSinks sinks;
  usePreferences(1, 0);
  QelVirCont c = knob();
  c.setValue(20, false);
  c.MouseDown(32, 0);
  c.MouseDrag(32, 0);  // straight up: 63
  c.MouseUp(32, 0);
  c.setValue(63, false);  // the engine's call back
  c.setValue(30, false);  // then a change from the instrument
  c.MouseDown(32, 0);
  c.MouseDrag(32, 0);  // 63 again: the shown value is 30, so this is a change
  c.MouseDrag(32, 0);  // holding still sends nothing more
  c.MouseUp(32, 0);
  // A drag compares against the shown value at the press and then against the last value it
  // reported. That is why the second press sends 63 once, even though it is dragged to the same
  // point twice.
  ASSERT_EQ(sinks.params.calls.size(), 2u);
  EXPECT_EQ(sinks.params.calls[0].value, 63);
  EXPECT_EQ(sinks.params.calls[1].value, 63);
}

TEST(VirtualControlInput, LinearKnobDragsFollowTheDistanceFromThePress) {
  struct Case { int mode, max, start, dx, dy; std::optional<int> reported; };
  // A 0..5 knob needs 15 pixels per step, so 14 up from 2 stays at 2 and sends nothing, while 15
  // up gives 3. Dragging 120 up by 30 clamps to 127.
  const Case cases[] = {
      {1, 127, 50, 0, -10, 60},
      {1, 5, 2, 0, -14, std::nullopt},
      {1, 5, 2, 0, -15, 3},
      {2, 127, 50, 10, -10, 70},
      {1, 127, 120, 0, -30, 127},  // clamped at Max
      {5, 127, 50, 0, -10, std::nullopt},
  };
  for (const auto& k : cases) {
    InstalledSinks sinks;
    usePreferences(1, k.mode);
    QelVirCont c = knob(0, k.max);
    c.setValue(k.start, false);
    c.MouseDown(30, 40);
    c.MouseDrag(30 + k.dx, 40 + k.dy);
    if (k.reported) {
      ASSERT_EQ(sinks.params.calls.size(), 1u) << "mode " << k.mode;
      EXPECT_EQ(sinks.params.calls[0].value, *k.reported) << "mode " << k.mode;
    } else {
      EXPECT_TRUE(sinks.params.calls.empty()) << "mode " << k.mode << " dy " << k.dy;
    }
    // Nothing calls back, so the shown value stays at the start value.
    EXPECT_EQ(c.xValue, k.start);
  }
}

TEST(VirtualControlInput, WheelStepsByThePreference) {
  struct Case { int step, delta, shown; std::optional<int> reported; };
  // A positive delta is a scroll down in the controls' count and moves by the step preference:
  // step 1 takes 50 to 51, and step -1 takes it to 49. A delta of 0, a step of 0, or a value
  // already at Max sends nothing, and MouseWheel returns false in each of these cases.
  const Case cases[] = {
      {1, 120, 127, std::nullopt},  // already at Max
      {1, 120, 50, 51},
      {1, -3, 50, 49},
      {-1, 120, 50, 49},            // scrolling down lowers with step -1
      {1, 0, 50, std::nullopt},
      {0, 120, 50, std::nullopt},
  };
  for (const auto& k : cases) {
    InstalledSinks sinks;
    usePreferences(k.step, 0);
    QelVirCont c = knob();
    c.setValue(k.shown, false);
    EXPECT_FALSE(c.MouseWheel(k.delta));
    if (k.reported) {
      ASSERT_EQ(sinks.params.calls.size(), 1u);
      EXPECT_EQ(sinks.params.calls[0].value, *k.reported);
    } else {
      EXPECT_TRUE(sinks.params.calls.empty()) << k.step << "/" << k.delta;
    }
  }
  // Qt counts a scroll up as positive; the controls count a scroll down
  EXPECT_GT(wheelDownDelta(QPoint(0, -120)), 0);
  EXPECT_LT(wheelDownDelta(QPoint(0, 120)), 0);
}

}  // namespace
