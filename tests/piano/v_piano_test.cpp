/*
 * Drives the V-Piano window through the editor's Piano action and checks what reaches MIDI and the
 * screen. The fixture opens the window and attaches a recording canvas to its keyboard. Mouse
 * helpers then press, drag and release keys, and choose() sets channel, velocity or octave through
 * a label and the shared slider. Each test compares played() and echoed() messages, the last
 * status text drawn, and the key and wheel state with fixed expectations.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/canvas.h"
#include "controls/control_geometry.h"
#include "controls/grand_piano_class.h"
#include "controls/parameter_p.h"
#include "editor/command_router.h"
#include "editor/editor_actions.h"
#include "midi/receive_dispatcher.h"
#include "piano/v_piano.h"
#include "piano_fixture.h"

namespace {

namespace K = Key_Piano_Module;
using Target = VPiano::Target;

// The V-Piano as the musician opens it from the editor.
class VirtualPiano : public PianoFixture {
 protected:
  void SetUp() override {
    PianoFixture::SetUp();
    ASSERT_TRUE(EditorActions::run(EditorActions::Action::Piano));
    piano = VPiano::current();
    ASSERT_NE(piano, nullptr);
    // The keyboard draws into the fixture's own canvas, which status() reads; TearDown clears this
    // pointer before the fixture is destroyed.
    piano->GrandP->recorder = &drawn;
  }
  void TearDown() override {
    piano->GrandP->recorder = nullptr;
    PianoFixture::TearDown();
  }

  // Where the mouse plays key k: a black key high, a white key low.
  static QPoint keyPoint(int key) {
    // Semitone within the octave: key 13 gives 1, a black key, so it is pressed at y 30; key 4
    // gives 4, a white key, pressed at y 80.
    const int s = key % 12;
    const bool black = s == 1 || s == 3 || s == 6 || s == 8 || s == 10;
    const QPoint p(pianoKeyLeft(key) + (black ? 5 : 9), black ? 30 : 80);
    // Guards the helper itself: if the keyboard geometry changes, the point must still hit the
    // intended key.
    EXPECT_EQ(pianoKeyAt(p.x(), p.y()), key);
    return p;
  }
  void pressKey(int key) { QTest::mousePress(piano->GrandP, Qt::LeftButton, {}, keyPoint(key)); }
  void dragTo(int key) {
    QMouseEvent move(QEvent::MouseMove, keyPoint(key), piano->GrandP->mapToGlobal(keyPoint(key)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(piano->GrandP, &move);
  }
  // The release lands away from the pressed keys; the tests show a release ends every held note
  // wherever it happens.
  void releaseMouse() { QTest::mouseRelease(piano->GrandP, Qt::LeftButton, {}, QPoint(500, 80)); }

  // A label clicked, then the shared slider moved to v.
  void choose(Target target, int v) {
    // Channel and Velocity have their own labels; any other target falls through to the octave
    // label.
    VPiano::PianoLabel* label = target == Target::Channel    ? piano->MIDIbox
                                : target == Target::Velocity ? piano->LabVol
                                                             : piano->LabOct;
    QTest::mouseClick(label, Qt::LeftButton);
    // Clicking a label is what shows the slider, so a hidden slider means the click did not reach
    // the label.
    ASSERT_TRUE(piano->Slid->isVisible());
    piano->Slid->setValue(v);
  }

  QString status() const {
    // Only the last text drawn counts as the status; nothing drawn gives an empty string.
    const auto texts = drawn.ofKind(DrawCall::Text);
    return texts.empty() ? QString() : texts.back().text;
  }

  VPiano* piano = nullptr;
  RecordingCanvas drawn;
};

TEST_F(VirtualPiano, OpensAsTheEditorsCommandWithTheStartValues) {
  EXPECT_TRUE(EditorActions::available(EditorActions::Action::Piano));
  EXPECT_TRUE(piano->isVisible());
  EXPECT_EQ(piano->windowTitle(), "V-Piano");
  EXPECT_EQ(piano->size(), QSize(900, 120));
  EXPECT_EQ(K::VPiano_Win, 1);
  EXPECT_EQ(piano->Transp, 36);
  EXPECT_EQ(piano->LabOct->text(), " Oct + 3");
  EXPECT_EQ(piano->LabVol->text(), "Vel.100");
  EXPECT_EQ(piano->MIDIbox->text(), "Chn. 1");
  EXPECT_FALSE(piano->Slid->isVisible());
  EXPECT_EQ(piano->WheelC11->Value, 64);
  EXPECT_EQ(piano->ModC11->Value, 0);
  EXPECT_TRUE(played().empty()) << "opening sends nothing";
}

TEST_F(VirtualPiano, EachKeyPlaysItsNoteOnTheChannelAtTheVelocity) {
  struct Case {
    int key;
    int octave;  // as chosen on the octave label: key 0 plays 12 x octave
    int velocity;
    int channel;
    MessageList onAndOff;  // empty: the key plays nothing
    QString status;
  };
  // Note is 12 x octave + key: 0 at octave 3 gives 36 (24 hex), and 100 is 64 hex; the channel
  // index goes into the status byte, so 15 gives 9F and 8F.
  const std::vector<Case> cases = {
      {0, 3, 100, 0, messages({"90 24 64", "80 24 00"}), "Play Chn: 1 Key: C3 Vel: 100"},
      {13, 0, 1, 15, messages({"9F 0D 01", "8F 0D 00"}), "Play Chn: 16 Key: C#1 Vel: 1"},
      {4, 5, 127, 9, messages({"99 40 7F", "89 40 00"}), "Play Chn: 10 Key: E5 Vel: 127"},
      {55, 6, 100, 0, messages({"90 7F 64", "80 7F 00"}), "Play Chn: 1 Key: G10 Vel: 100"},
      {56, 6, 100, 0, {}, ""},  // 128: above the last note, and no status
      {58, 6, 100, 0, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.key) + " octave " + std::to_string(c.octave));
    choose(Target::Octave, c.octave);
    choose(Target::Velocity, c.velocity);
    choose(Target::Channel, c.channel);
    backend.clearSent();
    drawn.clear();
    pressKey(c.key);
    EXPECT_EQ(status(), c.status);
    releaseMouse();
    EXPECT_EQ(played(), c.onAndOff);
    EXPECT_EQ(echoed(), c.onAndOff) << "what is played is also published on the virtual output";
    // After the release no note may stay marked as played.
    EXPECT_FALSE(piano->playedNotes().any());
  }
}

TEST_F(VirtualPiano, ADragPlaysEachKeyItReachesAndTheReleaseEndsThemAll) {
  pressKey(0);
  dragTo(2);
  dragTo(4);
  releaseMouse();
  // Each key reached by the drag sounds at once, but every note-off waits for the one release.
  EXPECT_EQ(played(), messages({"90 24 64", "90 26 64", "90 28 64", "80 24 00", "80 26 00", "80 28 00"}));
}

TEST_F(VirtualPiano, ANoteEndsAsItStartedWhateverChangedWhileItSounded) {
  pressKey(0);
  choose(Target::Channel, 7);
  choose(Target::Velocity, 20);
  choose(Target::Octave, 5);
  // a release from elsewhere of the note now drawn on key 0: the mouse still
  // holds the key, so it stays down and its release still ends the note
  piano->NoteOFF(60);
  EXPECT_TRUE(piano->GrandP->KON[0]);
  releaseMouse();
  EXPECT_EQ(played(), messages({"90 24 64", "80 24 00"}));
  // the changes hold for the next note
  backend.clearSent();
  pressKey(0);
  releaseMouse();
  // The second note uses the new settings: channel index 7 gives 97, octave 5 makes key 0 note 60
  // (3C), and velocity 20 is 14 hex.
  EXPECT_EQ(played(), messages({"97 3C 14", "87 3C 00"}));
}

TEST_F(VirtualPiano, AReleaseAlsoEndsANoteOfTheComputerKeyboardDrawnOnTheKeys) {
  press('z');
  pressKey(5);
  releaseMouse();
  EXPECT_EQ(played(), messages({"90 24 64", "90 29 64", "80 24 00", "80 29 00"}));
  release('z');  // the computer key still ends its own note
  // A computer key's note-off carries velocity 64, while a mouse release sends 00.
  EXPECT_EQ(played().back(), hex("80 24 64"));
}

TEST_F(VirtualPiano, TheWheelsBendAndModulate) {
  // the value under each height of the wheel
  auto heightFor = [](ParameterP* wheel, int value) {
    // Scans from the top and returns the first height that maps to the value, so the test presses
    // exactly where that value is read.
    for (int y = 0; y < wheel->height(); ++y)
      if (wheelValueAt(y, wheel->Min, wheel->Max, wheel->Range) == value) return y;
    ADD_FAILURE() << "no height gives " << value;
    return 0;
  };
  QTest::mousePress(piano->ModC11, Qt::LeftButton, {}, QPoint(5, heightFor(piano->ModC11, 0)));
  QTest::mouseMove(piano->ModC11, QPoint(5, heightFor(piano->ModC11, 64)));
  QTest::mouseRelease(piano->ModC11, Qt::LeftButton, {}, QPoint(5, heightFor(piano->ModC11, 64)));
  EXPECT_EQ(played(), messages({"B0 01 40"})) << "modulation stays where it is left";
  EXPECT_EQ(status(), "Modul: 64");

  backend.clearSent();
  QTest::mousePress(piano->WheelC11, Qt::LeftButton, {}, QPoint(5, heightFor(piano->WheelC11, 64)));
  QTest::mouseMove(piano->WheelC11, QPoint(5, heightFor(piano->WheelC11, 100)));
  QTest::mouseMove(piano->WheelC11, QPoint(5, 0));
  QTest::mouseRelease(piano->WheelC11, Qt::LeftButton, {}, QPoint(5, 0));
  // The drag sends 100 (64 hex), then 127 at the top; the release sends the centre 64 (40 hex).
  EXPECT_EQ(played(), messages({"E0 00 64", "E0 00 7F", "E0 00 40"}));
  EXPECT_EQ(piano->WheelC11->Value, 64) << "the pitch wheel springs back to its centre";
  // The status still shows the last dragged value, not the centre the release restores.
  EXPECT_EQ(status(), "Pitch: 127");
}

TEST_F(VirtualPiano, TheChannelChosenHereIsTheProgramsChannel) {
  choose(Target::Channel, 15);
  EXPECT_EQ(piano->MIDIbox->text(), "Chn. 16");
  EXPECT_EQ(K::MIDI_CH, 15);
  MIDI_Module::Send_NRPN(10, 20);
  ASSERT_FALSE(played().empty());
  // BF is a control change on channel index 15, so the NRPN follows the channel chosen here.
  EXPECT_EQ(played().front()[0], 0xBF);

  // The velocity slider starts at 1: a note-on of velocity 0 is a note-off.
  choose(Target::Velocity, 0);
  // Setting 0 is clamped to the slider's minimum of 1, which is what is stored and shown.
  EXPECT_EQ(piano->Slid->minimum(), 1);
  EXPECT_EQ(K::MIDIVolume, 1);
  EXPECT_EQ(piano->LabVol->text(), "Vel.1");
  // preparing the slider for another label changes nothing by itself
  QTest::mouseClick(piano->LabOct, Qt::LeftButton);
  EXPECT_EQ(K::MIDIVolume, 1);
  EXPECT_EQ(piano->Transp, 36);
  // The slider is loaded with the current octave, 36 / 12 = 3, without writing it back to the
  // transposition or the velocity.
  EXPECT_EQ(piano->Slid->value(), 3);
}

TEST_F(VirtualPiano, NotesOnTheChannelFromTheInstrumentAreDrawnNotSent) {
  const auto fromInstrument = [this](const char* m) { backend.inject(MidiRole::InstrumentIn, hex(m)); };
  fromInstrument("90 28 40");  // note 40: key 4
  EXPECT_TRUE(piano->GrandP->KON[4]);
  fromInstrument("80 28 00");
  EXPECT_FALSE(piano->GrandP->KON[4]);
  fromInstrument("90 1E 40");  // note 30 lies below the keyboard
  fromInstrument("91 29 40");  // another channel
  // 1E hex is note 30, below the lowest key at octave 3 (36), and the 91 message is on another
  // channel, so no key is lit.
  EXPECT_EQ(std::count(piano->GrandP->KON.begin(), piano->GrandP->KON.end(), true), 0);
  choose(Target::Octave, 2);  // now note 30 is key 6
  fromInstrument("90 1E 40");
  EXPECT_TRUE(piano->GrandP->KON[6]);
  EXPECT_TRUE(played().empty());
}

TEST_F(VirtualPiano, TheCloseBoxHidesItAndKeysTypedInItPlay) {
  QTest::keyPress(piano, Qt::Key_X);
  // X plays note 38 (26 hex), key 2 at the start octave; the same note-on goes out that typing on
  // the computer keyboard sends.
  EXPECT_EQ(played(), messages({"90 26 64"}));
  EXPECT_TRUE(piano->GrandP->KON[2]);
  QTest::keyRelease(piano, Qt::Key_X);
  // The key release alone sends no note-off; it appears only once the note timer action runs.
  K::TimerNote_Action();
  EXPECT_EQ(played(), messages({"90 26 64", "80 26 64"}));

  piano->close();
  EXPECT_FALSE(piano->isVisible());
  EXPECT_EQ(VPiano::current(), piano);
  // the toolbar's V-Piano code brings it back
  EXPECT_TRUE(CommandRouter::available(200));
  // Command 200 sent as from the toolbar reopens the hidden window instead of creating a new one.
  ModuleNew::SendCommandMessage(0, 200, 0, 0, ModuleNew::CommandSender::Toolbar);
  EXPECT_TRUE(piano->isVisible());
  EXPECT_EQ(VPiano::current(), piano) << "the same window, with its octave and keys";
}

TEST_F(VirtualPiano, AResizeMovesTheLabelsWithTheKeyboardsEdge) {
  piano->resize(200, 120);
  EXPECT_EQ(piano->GrandP->width(), 54);
  EXPECT_EQ(piano->MIDIbox->x(), 130);
  EXPECT_EQ(piano->LabVol->x(), 130);
  EXPECT_EQ(piano->LabOct->x(), 130);
  EXPECT_EQ(piano->CTrans->x(), 174);
  EXPECT_EQ(piano->Slid->x(), 178);
  piano->resize(100, 300);
  // The height stays 120 and a width of 100 is raised to 200; 2000 is cut to 1480.
  EXPECT_EQ(piano->size(), QSize(200, 120)) << "only the width changes, from 200 to 1480";
  piano->resize(2000, 120);
  EXPECT_EQ(piano->width(), 1480);
}

}  // namespace
