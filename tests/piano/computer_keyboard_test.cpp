/*
 * Tests the computer-keyboard piano through `PianoFixture`. `press` sends a key event to the focus
 * window and then passes the key's text to `PlayNoteON`. `release` sends the release event and
 * then runs one tick of the held-key poll (`TimerNote_Action`), which is what sends the note-off.
 * `played()` returns the messages sent to the instrument, and `echoed()` those published on the
 * virtual output. The tests cover note mapping, notes that outlive setting changes, key
 * auto-repeat, silencing, the piano window and the octave/velocity strip.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/grand_piano_class.h"
#include "editor/section/flash_ea.h"
#include "midi/midi_app_timers.h"
#include "midi/stat_win.h"
#include "piano/v_piano.h"
#include "piano_fixture.h"

namespace {

namespace K = Key_Piano_Module;
using ComputerKeyboard = PianoFixture;

// Note = octave + the key's offset: 'z' 0, 's' 1, 'g' 6, 'b' 7, 'm' 11. For example, 'g' at 60 is
// 66 (0x42). The channel is the low nibble of 9n/8n, and the note-off repeats the velocity.
TEST_F(ComputerKeyboard, EachKeyPlaysItsNoteOnTheChannelAtTheVelocity) {
  struct Case {
    char key;
    int octave;
    int velocity;
    int channel;
    MessageList onAndOff;  // empty: the key plays nothing
  };
  // 'h' at octave 120 would be note 128, past 127, so it plays nothing. Upper-case letters, 'a'
  // and digits are not note keys.
  const std::vector<Case> cases = {
      {'z', 36, 100, 0, messages({"90 24 64", "80 24 64"})},
      {'s', 36, 100, 0, messages({"90 25 64", "80 25 64"})},
      {'m', 36, 100, 0, messages({"90 2F 64", "80 2F 64"})},
      {'x', 0, 1, 15, messages({"9F 02 01", "8F 02 01"})},
      {'b', 120, 127, 9, messages({"99 7F 7F", "89 7F 7F"})},
      {'g', 60, 65, 3, messages({"93 42 41", "83 42 41"})},
      {'h', 120, 100, 0, {}},  // 128: above the last note
      {'m', 120, 100, 0, {}},
      {'Z', 36, 100, 0, {}},  // Shift or Caps Lock: not a note key
      {'a', 36, 100, 0, {}},
      {'1', 36, 100, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " octave " + std::to_string(c.octave));
    backend.clearSent();
    K::octave = c.octave;
    K::MIDIVolume = c.velocity;
    K::MIDI_CH = c.channel;
    press(c.key);
    release(c.key);
    EXPECT_EQ(played(), c.onAndOff);
    EXPECT_EQ(echoed(), c.onAndOff) << "what is played is also published on the virtual output";
    // After the release tick no note may still be marked as held.
    EXPECT_FALSE(K::notes.any());
  }
}

// Each note-off uses the note, channel and velocity captured at its note-on. In the last case, 'p'
// raises 36 to 48, so 'v' is 55 (0x35); 'u' drops velocity 100 to 95 (0x5F); and the second "c+"
// while c is held plays nothing.
TEST_F(ComputerKeyboard, ANoteEndsAsItStartedWhateverChangedWhileItSounded) {
  // Steps: "z+" presses z, "z-" releases it (then the poll ticks), "ch5"
  // sets the global channel to 5 (as the MIDI setup or the piano would).
  struct Case {
    std::string name;
    std::string steps;
    MessageList wire;
  };
  const std::vector<Case> cases = {
      {"octave up while z sounds", "z+ p+ z-", messages({"90 24 64", "80 24 64"})},
      {"octave down twice, then another key", "z+ o+ o+ s+ z- s-",
       messages({"90 24 64", "90 0D 64", "80 24 64", "80 0D 64"})},
      {"channel changed while z sounds", "z+ ch5 x+ z- x-",
       messages({"90 24 64", "95 26 64", "80 24 64", "85 26 64"})},
      {"velocity down and up while z sounds", "z+ u+ u+ z- i+", messages({"90 24 64", "80 24 64"})},
      {"all three, keys released in the other order", "c+ p+ u+ ch2 c+ v+ v- c-",
       messages({"90 28 64", "92 35 5F", "82 35 5F", "80 28 64"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend.clearSent();
    K::octave = 36;
    K::MIDIVolume = 100;
    K::MIDI_CH = 0;
    size_t at = 0;
    // Splits the steps on spaces. "chN" sets the channel; any other step is a key followed by +
    // (press) or - (release).
    while (at < c.steps.size()) {
      const size_t end = std::min(c.steps.find(' ', at), c.steps.size());
      const std::string step = c.steps.substr(at, end - at);
      at = end + 1;
      if (step.rfind("ch", 0) == 0)
        K::MIDI_CH = std::stoi(step.substr(2));
      else if (step[1] == '+')
        press(step[0]);
      else
        release(step[0]);
    }
    EXPECT_EQ(played(), c.wire);
    EXPECT_FALSE(K::notes.any());
  }
}

TEST_F(ComputerKeyboard, AutoRepeatPlaysNothingAndOnlyTheRealReleaseEndsTheNote) {
  press('z');
  // the system's repeats while the key is held: release and press pairs
  for (int i = 0; i < 5; ++i) {
    // Repeats come as release/press pairs marked auto-repeat. They must neither end nor restart
    // the note.
    release('z', true);
    press('z', true);
  }
  EXPECT_EQ(played(), messages({"90 24 64"}));
  EXPECT_TRUE(MidiAppTimers::instance().TimerNote().isActive()) << "the poll runs while a note sounds";
  release('z');
  EXPECT_EQ(played(), messages({"90 24 64", "80 24 64"}));
  EXPECT_FALSE(MidiAppTimers::instance().TimerNote().isActive()) << "no key held: the poll stops";

  // The program lost the focus while z was held: the release went
  // elsewhere, so the note ends at the next tick and the key's repeats,
  // whose press was never seen here, play nothing.
  backend.clearSent();
  press('z');
  // Deactivating the application means the real release is never seen. The next poll tick then
  // ends the note, and later repeats of a press that wasn't seen play nothing.
  QApplicationStateChangeEvent away(Qt::ApplicationInactive);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &away);
  Key_Piano_Module::TimerNote_Action();
  press('z', true);
  press('z', true);
  EXPECT_EQ(played(), messages({"90 24 64", "80 24 64"}));
  EXPECT_FALSE(K::notes.any());
}

TEST_F(ComputerKeyboard, SpaceSilencesEveryChannelAndAHeldKeyStillEndsItsNote) {
  press('z');
  backend.clearSent();
  press(' ');
  MessageList silence;
  // Space sends All Notes Off (controller 0x7B, value 0) on each of the 16 channels.
  for (int ch = 0; ch < 16; ++ch) silence.push_back({static_cast<uint8_t>(0xB0 + ch), 0x7B, 0x00});
  EXPECT_EQ(played(), silence);
  press('z', true);  // still held: its repeat stays silent
  backend.clearSent();
  release('z');
  // The held key still owns its note, so its release sends a note-off even after the silence.
  EXPECT_EQ(played(), messages({"80 24 64"}));
}

TEST_F(ComputerKeyboard, TheEditorWindowsPlayThroughThePiano) {
  ASSERT_TRUE(FlashEA::notePlayer());
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
  // The application sees the key event before the editor's note player gets the text, which is the
  // same order `press` uses.
  QCoreApplication::sendEvent(&focusWindow, &down);
  FlashEA::notePlayer()("z");
  EXPECT_EQ(played(), messages({"90 24 64"}));
  release('z');
  EXPECT_EQ(played(), messages({"90 24 64", "80 24 64"}));
}

TEST_F(ComputerKeyboard, BeforeThePianoIsOpenedNoPianoWindowIsMade) {
  press('z');
  release('z');
  EXPECT_EQ(VPiano::current(), nullptr);
  EXPECT_EQ(K::VPiano_Win, 0);
}

// Closing only hides the piano; `current()` still returns it and it keeps drawing keys.
TEST_F(ComputerKeyboard, OnceOpenedThePianoShowsTheKeysEvenWhileHidden) {
  VPiano* piano = VPiano::instance();
  piano->close();
  ASSERT_FALSE(piano->isVisible()) << "the close box hides the piano";
  ASSERT_EQ(VPiano::current(), piano);
  press('d');  // note 39: key 3 of a keyboard starting at 36
  EXPECT_TRUE(piano->GrandP->KON[3]);
  // Raising the octave while 'd' is held must still clear key 3 on release, since the note-off
  // uses the note that was played.
  press('p');  // the computer keyboard's octave is its own
  release('d');
  EXPECT_FALSE(piano->GrandP->KON[3]);
}

TEST_F(ComputerKeyboard, OctaveAndVelocityKeysShowTheStripForOneSecond) {
  EXPECT_EQ(StatWin::current(), nullptr);
  const std::vector<std::pair<char, QString>> keys = {
      {'p', "Octave 2"}, {'p', "Octave 3"}, {'p', "Octave 4"}, {'u', "Note Velocity: 95"}, {'i', "Note Velocity: 100"}};
  for (const auto& [key, text] : keys) {
    press(key);
    StatWin* strip = StatWin::current();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->Stat->text(), text);
    EXPECT_TRUE(strip->Timer1.isActive() && strip->Timer1.isSingleShot());
    EXPECT_EQ(strip->Timer1.interval(), 1000);
  }
  EXPECT_TRUE(played().empty());

  // a note key typed into the strip plays and leaves the text alone
  StatWin* strip = StatWin::current();
  QTest::keyPress(strip, Qt::Key_Z, Qt::NoModifier);
  // The octave is now 72, so 'z' plays 0x48.
  EXPECT_EQ(played(), messages({"90 48 64"}));
  EXPECT_EQ(strip->Stat->text(), "Note Velocity: 100");
  QTest::keyRelease(strip, Qt::Key_Z, Qt::NoModifier);
  Key_Piano_Module::TimerNote_Action();
  EXPECT_EQ(played(), messages({"90 48 64", "80 48 64"}));

  strip->Timer1_Action();
  // The strip deletes itself once its timer fires, so deferred deletes are flushed before checking
  // that it's gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(StatWin::current(), nullptr) << "after its second the strip is gone";
  press('o');
  ASSERT_NE(StatWin::current(), nullptr) << "the next key makes it anew";
  EXPECT_EQ(StatWin::current()->Stat->text(), "Octave 3");
}

// At octave 0, 'o' can't go lower, but the strip still shows "Octave -2" (0/12 − 2).
TEST_F(ComputerKeyboard, AtTheLowestOctaveTheStripStillShowsIt) {
  K::octave = 0;
  press('o');
  EXPECT_EQ(K::octave, 0);
  ASSERT_NE(StatWin::current(), nullptr);
  EXPECT_EQ(StatWin::current()->Stat->text(), "Octave -2");
}

}  // namespace
