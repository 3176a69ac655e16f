/*
 * Exercises the fixed-purpose widgets through their Event_ handlers directly. Draw calls go to a
 * RecordingCanvas, and outputs are read either from the installed sinks or from QSignalSpy on the
 * widgets' Qt signals. The common pattern is press then release: the press draws the pressed look,
 * and the release decides, by where it lands, whether a command is sent, a state toggles or a key
 * signal is emitted. The piano and key-strip cases also cover keys that the host shows as pressed,
 * and a host that deletes the widget from inside a signal.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "controls/button_class.h"
#include "controls/grand_piano_cl.h"
#include "controls/grand_piano_class.h"
#include "controls/parameter_p.h"
#include "controls/qel_but.h"
#include "controls/qel_label.h"
#include "controls/qel_led.h"
#include "fakes.h"

namespace {

// Collects the first argument of each captured emission as an int, in emission order, so key
// signals can be compared with a vector of note numbers.
std::vector<int> argsOf(const QSignalSpy& spy) {
  std::vector<int> out;
  for (const auto& args : spy) out.push_back(args.at(0).toInt());
  return out;
}

TEST(CommandButton, CaptionPositionByJustification) {
  struct Case { int justific, width, leftOffset, topOffset, fontSize; const char* caption; QPoint at; };
  // Centred captions (justific 1) start at trunc((width - 5.4 * bytes) / 2), the same rule as
  // centredTextX. For example, 40 and "Abc" give 11, 50 and the 10-byte "Draw Mode!" give -2, and
  // 80 with 13 bytes gives 4. With justific 0 the caption starts at leftOffset. In these cases the
  // top is fontSize plus topOffset, giving 11 and 10.
  const Case cases[] = {
      {1, 40, 0, 1, 10, "Abc", {11, 11}},
      {1, 50, 0, 1, 10, "Draw Mode!", {-2, 11}},
      {0, 50, 3, 1, 9, "Draw Mode!", {3, 10}},
      {1, 80, 0, 1, 10, "Program Banks", {4, 11}},
  };
  for (const auto& k : cases) {
    QelBut b;
    b.SetMe(k.caption, 99, rgb(0x293047), rgb(0x202020), rgb(0xFFFFFF), rgb(0x2D8CBA), rgb(0), 0);
    b.SetJustific(k.justific, k.fontSize, k.leftOffset, k.topOffset);
    b.setBounds(0, 0, k.width, 15);
    RecordingCanvas rec;
    b.recorder = &rec;
    b.PaintMe();
    const auto texts = rec.ofKind(DrawCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rect.topLeft(), k.at) << k.caption << " on " << k.width;
    rec.clear();
    b.Event_MouseDown(5, 5);
    ASSERT_EQ(rec.ofKind(DrawCall::Text).size(), 1u);
    EXPECT_EQ(rec.ofKind(DrawCall::Text)[0].rect.topLeft(), k.at + QPoint(1, -1)) << "pressed: right and up";
  }
}

TEST(CommandButton, ReleaseStrictlyInsideSendsTheCommand) {
  struct Case { int x, y; bool sends; };
  // The release must land strictly inside the 50x15 bounds: 1 and 49 pass, while 0, 50 and 15
  // fail. The command carries Index, the command number and the release point.
  const Case cases[] = {{1, 1, true},   {49, 14, true}, {0, 5, false},  {5, 0, false},
                        {50, 5, false}, {5, 15, false}, {-3, 5, false}, {80, 40, false}};
  for (const auto& k : cases) {
    InstalledSinks sinks;
    QelBut b;
    b.Index = 4;
    b.SetMe("Write", 104, rgb(0x293047), rgb(0x202020), rgb(0xFFFFFF), rgb(0x2D8CBA), rgb(0), 0);
    b.setBounds(0, 0, 50, 15);
    EXPECT_TRUE(b.Event_MouseDown(10, 5));
    EXPECT_TRUE(b.Down);
    b.Event_MouseUp(k.x, k.y);
    EXPECT_FALSE(b.Down) << "released look in every case";
    const std::vector<CommandCall> expected =
        k.sends ? std::vector<CommandCall>{{4, 104, k.x, k.y}} : std::vector<CommandCall>{};
    EXPECT_EQ(sinks.commands.commands, expected) << k.x << "," << k.y;
  }
}

TEST(CommandButton, LooksAndRepaints) {
  QelBut b;
  b.setBounds(0, 0, 50, 15);
  RecordingCanvas rec;
  b.recorder = &rec;
  b.SetMe("Snap", 800, rgb(0x293047), rgb(0x202020), rgb(0xFFFFFF), rgb(0x2D8CBA), rgb(0), 0);
  b.SetJustific(1, 10, 0, 1);
  EXPECT_TRUE(rec.calls.empty()) << "the setters of the set-up do not repaint";
  b.SetValue(true, rgb(0x00FF00), rgb(0xFF0000));
  ASSERT_FALSE(rec.ofKind(DrawCall::FillRoundRect).empty());
  EXPECT_EQ(rec.ofKind(DrawCall::FillRoundRect)[0].colour, rgb(0x00FF00));
  EXPECT_EQ(rec.ofKind(DrawCall::Text)[0].colour, rgb(0xFF0000));
  rec.clear();
  b.Event_MouseDown(3, 3);  // pressed: the pressed colours, not the "on" ones
  EXPECT_EQ(rec.ofKind(DrawCall::FillRoundRect)[0].colour, rgb(0x202020));
  EXPECT_EQ(rec.ofKind(DrawCall::FillRoundRect)[0].rect, QRect(0, 0, 50, 15));
  EXPECT_EQ(rec.ofKind(DrawCall::Text)[0].colour, rgb(0xFFFFFF));
  EXPECT_EQ(rec.ofKind(DrawCall::Line)[0].colour, rgb(0)) << "the bevel inverts";
  rec.clear();
  b.Style = 5;
  // SetCaption repaints at once, unlike the set-up setters.
  b.SetCaption("Other");
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].kind, DrawCall::Erase) << "any other style draws nothing";
}

TEST(StatusLabel, DrawsTheWholeLineIntoItsPicture) {
  InstalledSinks sinks;
  QelLabel l;
  l.Index = 0;
  l.setBounds(731, 3, 180, 14);
  RecordingCanvas rec;
  l.recorder = &rec;
  l.Caption("early");  // before set-up: kept, nothing drawn
  EXPECT_TRUE(rec.calls.empty());
  l.InitializeMe("Trn", "Arial", 10, rgb(0xFFFFFF), false, 0, rgb(0));
  rec.clear();
  // Each caption repaints the whole picture: one 0xD27B08 fill over 180x14, then the text at (2,
  // 10) in the font given at set-up.
  l.Caption("Trn NRPN Index: 12 Val: 64");
  const auto fills = rec.ofKind(DrawCall::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect, QRect(0, 0, 180, 14));
  EXPECT_EQ(fills[0].colour, rgb(0xD27B08));
  const auto texts = rec.ofKind(DrawCall::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Trn NRPN Index: 12 Val: 64");
  EXPECT_EQ(texts[0].rect.topLeft(), QPoint(2, 10));
  EXPECT_EQ(texts[0].style.font, "Arial");

  l.setBounds(731, 3, 300, 20);
  EXPECT_EQ(l.PPP.size(), QSize(180, 14)) << "the picture keeps its size until set up again";
  // Any press is taken, even far outside the bounds, and the release sends a change message
  // (Index, 30, x, y) rather than a command.
  EXPECT_TRUE(l.Event_MouseDown(400, 400));
  l.Event_MouseUp(400, 400);
  EXPECT_EQ(sinks.commands.changes, (std::vector<CommandCall>{{0, 30, 400, 400}}));
}

TEST(LedSwitch, PlacementAndScaling) {
  QelLed led;
  led.SetMe("Adj Osc 1+2", 600, 522, 25, 100, 15, 0, 1);
  // The stored top is 16 above the 25 passed, and scaling doubles the whole rectangle.
  EXPECT_EQ(led.geometry(), QRect(522, 9, 100, 15));
  led.ScaleMe(2.0f);
  EXPECT_EQ(led.geometry(), QRect(1044, 18, 200, 30));
  RecordingCanvas rec;
  led.recorder = &rec;
  // At scale 2 the LED picture is 40x22 at y 6, and the label starts at x 60 in size 22.
  led.PaintMe();
  const auto pics = rec.ofKind(DrawCall::Picture);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_EQ(pics[0].picture, "IledY01");
  EXPECT_EQ(pics[0].rect, QRect(0, 6, 40, 22));
  ASSERT_EQ(rec.ofKind(DrawCall::Text).size(), 1u);
  EXPECT_EQ(rec.ofKind(DrawCall::Text)[0].rect.topLeft(), QPoint(60, 24));
  EXPECT_EQ(rec.ofKind(DrawCall::Text)[0].style.size, 22);

  // the centred arrangement stays centred when scaled
  QelLed centred;
  centred.SetMe("Mode", 5, 0, 16, 68, 30, 1, 0);
  centred.ScaleMe(2.0f);
  RecordingCanvas rec2;
  centred.recorder = &rec2;
  centred.PaintMe();
  ASSERT_EQ(rec2.ofKind(DrawCall::Picture).size(), 1u);
  // The picture stays centred: (136 - 40) / 2 = 48 on the doubled 68-wide control.
  EXPECT_EQ(rec2.ofKind(DrawCall::Picture)[0].rect, QRect(48, 6, 40, 22));
  EXPECT_EQ(rec2.ofKind(DrawCall::Text)[0].rect.topLeft(), QPoint(45, 56));
}

TEST(LedSwitch, ClickInsideTogglesAndReportsTheNewState) {
  struct Case { int x, y; bool toggles; };
  // The edges at 0 and the far edges at 100 and 15 are outside, while 99 and 14 are inside.
  const Case cases[] = {{5, 5, true}, {99, 14, true}, {0, 5, false}, {5, 0, false}, {100, 5, false}, {5, 40, false}};
  for (const auto& k : cases) {
    InstalledSinks sinks;
    QelLed led;
    led.Index = 1;
    led.SetMe("Adj  All Env", 601, 240, 378, 100, 15, 0, 0);
    RecordingCanvas rec;
    led.recorder = &rec;
    led.Event_MouseDown(5, 5);
    ASSERT_EQ(rec.ofKind(DrawCall::Picture).size(), 1u);
    EXPECT_EQ(rec.ofKind(DrawCall::Picture)[0].picture, "IledR21") << "pressed look while held";
    rec.clear();
    led.Event_MouseUp(k.x, k.y);
    EXPECT_EQ(led.xValue, k.toggles ? 1 : 0);
    // A toggle reports the new state as the last field, which is 1 when turning on from 0.
    const std::vector<CommandCall> expected =
        k.toggles ? std::vector<CommandCall>{{1, 601, 0, 1}} : std::vector<CommandCall>{};
    EXPECT_EQ(sinks.commands.commands, expected) << k.x << "," << k.y;
    ASSERT_EQ(rec.ofKind(DrawCall::Picture).size(), 1u);
    EXPECT_EQ(rec.ofKind(DrawCall::Picture)[0].picture, k.toggles ? "IledR11" : "IledR01");
    EXPECT_TRUE(rec.ofKind(DrawCall::Text).empty()) << "a click redraws only the LED";
  }
}

TEST(PicturePushButton, CaptionAndClickArea) {
  ButtonClass b;
  b.setGeometry(408, 323, 60, 18);
  b.setCaption("OK");
  // The caption is centred in the 60-pixel width, so "OK" starts at 24.
  EXPECT_EQ(b.CapLeft, 24);
  QSignalSpy clicks(&b, &ButtonClass::Click);
  struct Case { int x, y; bool clicks; };
  // The click area includes its edges: on a 60x18 button, (0, 0) and (60, 18) click, but one pixel
  // past either side does not.
  const Case cases[] = {{0, 0, true}, {60, 18, true}, {30, 9, true}, {61, 9, false}, {30, -1, false}};
  int expected = 0;
  for (const auto& k : cases) {
    RecordingCanvas rec;
    b.recorder = &rec;
    b.Event_MouseDown(10, 10);
    b.Event_MouseUp(k.x, k.y);
    if (k.clicks) ++expected;
    EXPECT_EQ(clicks.count(), expected) << k.x << "," << k.y;
    const auto pics = rec.ofKind(DrawCall::Picture);
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_EQ(pics[0].picture, "bbbutdn");
    EXPECT_EQ(pics[1].picture, "bbbut") << "the released look returns";
    EXPECT_EQ(rec.ofKind(DrawCall::Text)[1].rect.topLeft(), QPoint(24, 13));
  }
  RecordingCanvas rec;
  b.recorder = &rec;
  // With the value set, the button stays drawn pressed, even after a release.
  b.SetValue(true);
  b.requestRepaint();
  b.Event_MouseUp(5, 5);
  for (const auto& p : rec.ofKind(DrawCall::Picture)) EXPECT_EQ(p.picture, "bbbutdn");
}

// Plain 19x90 and 11x22 pixmaps give the wheel known picture sizes, and the function statics keep
// them alive for the Pic getters.
const QPixmap& testSlot() {
  static const QPixmap p = [] { QPixmap x(19, 90); x.fill(Qt::darkBlue); return x; }();
  return p;
}
const QPixmap& testThumb() {
  static const QPixmap p = [] { QPixmap x(11, 22); x.fill(Qt::white); return x; }();
  return p;
}

// Opens a wheel on 0..127 with these pictures. Kind 31 starts at the centre, 64, and kind 30
// starts at 0.
struct Wheel {
  ParameterP w;
  explicit Wheel(int kind) {
    w.Slot = Pic{"SliderVBlue", &testSlot};
    w.Thumb = Pic{"ThumbBlue", &testThumb};
    w.CntType = kind;
    w.Min = 0;
    w.Max = 127;
    w.Event_Open();
  }
};

TEST(WheelControl, OpensAtItsStartValueWithoutReporting) {
  Wheel pitch(31), mod(30);
  EXPECT_EQ(pitch.w.size(), QSize(19, 90)) << "sized to the slot picture";
  EXPECT_EQ(pitch.w.Value, 64);
  EXPECT_EQ(pitch.w.mValue, 64);
  EXPECT_EQ(mod.w.Value, 0);
  RecordingCanvas rec;
  mod.w.recorder = &rec;
  mod.w.requestRepaint();
  const auto pics = rec.ofKind(DrawCall::Picture);
  // The thumb sits at (4, 68) for Min: (19 - 11) / 2 across and 90 - 22 down.
  ASSERT_EQ(pics.size(), 2u);
  EXPECT_EQ(pics[1].picture, "ThumbBlue");
  EXPECT_EQ(pics[1].rect.topLeft(), QPoint(4, 68)) << "Min rests the thumb on the bottom";
}

TEST(WheelControl, DragPutsTheThumbUnderThePointer) {
  struct Case { std::vector<int> ys; std::vector<int> reported; };
  // ValueChanged fires only when the value differs from the last one, so 10 then 11 reports 127
  // then 126, and a second 11 reports nothing. The pointer maps as in WheelGeometry, so y 5 reads
  // 127 and y 500 reads 0.
  const Case cases[] = {
      {{5}, {127}},
      {{500}, {0}},
      {{44, 44}, {64}},    // the same value twice reports once
      {{10, 11, 11}, {127, 126}},
  };
  for (const auto& k : cases) {
    Wheel mod(30);
    QSignalSpy changed(&mod.w, &ParameterP::ValueChanged);
    EXPECT_TRUE(mod.w.Event_MouseDown(5, 5));
    std::vector<int> seen;
    // The connection is made after the press, so seen holds only the drag's emissions, each read
    // from Value at the time it fires.
    QObject::connect(&mod.w, &ParameterP::ValueChanged, [&] { seen.push_back(mod.w.Value); });
    for (int y : k.ys) mod.w.Event_MouseDrag(5, y);
    EXPECT_EQ(seen, k.reported);
  }
  Wheel pitch(31);
  QSignalSpy changed(&pitch.w, &ParameterP::ValueChanged);
  pitch.w.Event_MouseDrag(5, 0);
  pitch.w.SetValue(64);  // the host's centring on release
  // SetValue emits nothing, so the count stays at the single emission from the drag.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(pitch.w.Value, 64);
  pitch.w.SetValue(-1);
  EXPECT_EQ(pitch.w.Value, -1);
  EXPECT_EQ(pitch.w.mValue, 64) << "a negative value is stored, not drawn";
  EXPECT_FALSE(pitch.w.Event_MouseWheel(0, 0, 0, 120));
  EXPECT_FALSE(pitch.w.Event_KeyDown(QString(QChar(30))));
  EXPECT_EQ(changed.count(), 1) << "wheel and keys do nothing on a performance wheel";
}

TEST(WheelControl, SlotNoTallerThanThumbIsInert) {
  ParameterP w;
  // Using the thumb picture as the slot gives zero travel, so a drag changes nothing.
  w.Slot = Pic{"SliderVBlue", &testThumb};
  w.Thumb = Pic{"ThumbBlue", &testThumb};
  w.CntType = 30;
  w.Max = 127;
  w.Event_Open();
  QSignalSpy changed(&w, &ParameterP::ValueChanged);
  w.Event_MouseDrag(0, 40);
  EXPECT_EQ(w.Range, 0.0f);
  EXPECT_EQ(changed.count(), 0);
}

struct Piano {
  GrandPiano_Class p;
  // Members initialise in declaration order, so the spies attach to p after it is built.
  QSignalSpy on{&p, &GrandPiano_Class::Key_ON};
  QSignalSpy off{&p, &GrandPiano_Class::Key_OFF};
  explicit Piano(bool drag) {
    p.resize(744, 108);
    p.DragMe = drag;
  }
};

TEST(PianoKeyboard, PressDragAndRelease) {
  struct Case { bool dragMe; std::vector<QPoint> path; std::vector<int> on, off; };
  // With DragMe, each new key under the drag plays and the previous key is released; without it,
  // only the pressed key plays. A move from (5, 80) straight up to (5, 10) stays on key 0 and adds
  // nothing.
  const Case cases[] = {
      {true, {{5, 80}, {20, 80}, {40, 80}}, {0, 2, 4}, {0, 2, 4}},
      {true, {{5, 80}, {5, 10}}, {0}, {0}},          // straight up: ignored
      {true, {{5, 80}, {20, 80}, {5, 80}}, {0, 2, 0}, {0, 2}},
      {false, {{5, 80}, {20, 80}, {40, 80}}, {0}, {0}},
      {true, {{5, 96}, {20, 80}}, {}, {}},           // the status strip: not taken
  };
  for (const auto& k : cases) {
    Piano piano(k.dragMe);
    // Only a taken press goes on to the drags and the release.
    if (piano.p.Event_MouseDown(k.path[0].x(), k.path[0].y())) {
      for (size_t i = 1; i < k.path.size(); ++i) piano.p.Event_MouseDrag(k.path[i].x(), k.path[i].y());
      piano.p.Event_MouseUp(500, 500);
    }
    EXPECT_EQ(argsOf(piano.on), k.on);
    EXPECT_EQ(argsOf(piano.off), k.off);
  }
}

TEST(PianoKeyboard, KeysShownByTheHost) {
  Piano piano(true);
  piano.p.PaintKeyDN(7);
  // The host last showed key 7 as pressed, so pressing it sends no Key_ON, but the release still
  // sends Key_OFF 7.
  EXPECT_TRUE(piano.p.Event_MouseDown(80, 80));
  EXPECT_TRUE(argsOf(piano.on).empty()) << "the key last shown pressed raises nothing";
  piano.p.Event_MouseUp(80, 80);
  EXPECT_EQ(argsOf(piano.off), std::vector<int>{7});

  piano.p.PaintKeyDN(5);
  piano.p.PaintKeyDN(7);
  piano.p.ShowNote(5, 0);  // a note-on with velocity 0 is a release
  EXPECT_FALSE(piano.p.KON[5]);
  // Releasing the key last shown resets LastN to -1, so the next press on key 7 does send Key_ON.
  // Out-of-range notes afterwards leave LastN at 7.
  EXPECT_EQ(piano.p.LastN, -1);
  piano.p.Event_MouseDown(80, 80);
  EXPECT_EQ(argsOf(piano.on), std::vector<int>{7});
  piano.p.ShowNote(130, 100);
  piano.p.PaintKeyUP(-3);
  EXPECT_EQ(piano.p.LastN, 7);
}

TEST(PianoKeyboard, PaintsTheKeysThatStartInsideItsWidth) {
  Piano piano(true);
  piano.p.PaintKeyDN(3);
  RecordingCanvas rec;
  piano.p.recorder = &rec;
  piano.p.requestRepaint();
  const auto pics = rec.ofKind(DrawCall::Picture);
  // Keys 0 to 71 start inside the 744 width, and the last one begins at 738. Key 3, shown pressed,
  // uses key_Sd at x 32.
  ASSERT_EQ(pics.size(), 72u);
  EXPECT_EQ(pics.back().rect.left(), 738);
  EXPECT_EQ(pics.back().picture, "key_Bu");
  EXPECT_EQ(pics[3].picture, "key_Sd");
  EXPECT_EQ(pics[3].rect.left(), 32);
}

TEST(KeyStrip, PressMoveAndRelease) {
  GrandPiano_Cl strip;
  strip.resize(676, 48);
  QSignalSpy on(&strip, &GrandPiano_Cl::KeyON), off(&strip, &GrandPiano_Cl::KeyOFF),
      shown(&strip, &GrandPiano_Cl::ShowKey);
  RecordingCanvas rec;
  strip.recorder = &rec;
  // A press in the same column as the last one is taken only if a release came in between, and
  // where that release lands does not matter.
  EXPECT_TRUE(strip.Event_MouseDown(0, 40));
  strip.Event_MouseUp(600, 10);  // released over another key
  EXPECT_TRUE(strip.Event_MouseDown(0, 40)) << "the same column again after a release";
  EXPECT_FALSE(strip.Event_MouseDown(0, 40)) << "the same column with no release between";
  strip.Event_MouseUp(0, 0);
  EXPECT_TRUE(strip.Event_MouseDown(669, 40));
  EXPECT_EQ(rec.ofKind(DrawCall::Picture).back().picture, "keyGD");
  EXPECT_EQ(rec.ofKind(DrawCall::Picture).back().rect.left(), 666);
  strip.Event_MouseUp(0, 0);
  EXPECT_FALSE(strip.Event_MouseDown(673, 10)) << "key 128 is no key";
  EXPECT_EQ(argsOf(on), (std::vector<int>{0, 0, 127}));
  EXPECT_EQ(argsOf(off), (std::vector<int>{0, 0, 127}));

  for (int x : {1, 5, 9, 12, 14, 18, 20}) strip.Event_MouseMove(x, 40);
  EXPECT_EQ(argsOf(shown), (std::vector<int>{2, 4})) << "key 0 first raises nothing; then each new key once";
}

TEST(KeyStrip, HostMayDropTheStripFromKeyOff) {
  auto* strip = new GrandPiano_Cl;
  strip->resize(676, 48);
  // The slot deletes the strip, so Event_MouseUp must not touch the object after it emits KeyOFF.
  QObject::connect(strip, &GrandPiano_Cl::KeyOFF, [&strip] {
    delete strip;
    strip = nullptr;
  });
  ASSERT_TRUE(strip->Event_MouseDown(30, 40));
  strip->Event_MouseUp(30, 40);
  EXPECT_EQ(strip, nullptr);
}

}  // namespace
