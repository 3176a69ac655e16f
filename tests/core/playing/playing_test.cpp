/*
 * Tests the pure helpers behind playing notes from the computer keyboard and the on-screen piano.
 * Letter keys map to notes relative to an octave base. Command keys step a Settings value, and the
 * status text is built from the result. NoteMessages builds three-byte MIDI messages, and
 * PianoKeys converts between key indexes and notes and formats labels. HeldNotes remembers which
 * note each key started, so that releasing the key stops that same note.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/playing/computer_keys.h"
#include "core/playing/held_notes.h"
#include "core/playing/note_messages.h"
#include "core/playing/piano_keys.h"

namespace {

using NoteMessages::Message;
using Command = ComputerKeys::Command;

TEST(ComputerKeys, NoteOfKeyAtOctave) {
  struct Case {
    int code;
    int octave;
    std::optional<int> note;
  };
  // The bottom letter row and its upper neighbours give a chromatic octave: z is the base, s is
  // one semitone up, and so on through m at base + 11. A note past 127 yields nothing, so at base
  // 120 'b' reads 127 but 'h' (128) does not. Uppercase and other keys are not mapped.
  const std::vector<Case> cases = {
      {'z', 36, 36},  {'s', 36, 37},  {'x', 36, 38},  {'d', 36, 39},  {'c', 36, 40},  {'v', 36, 41},
      {'g', 36, 42},  {'b', 36, 43},  {'h', 36, 44},  {'n', 36, 45},  {'j', 36, 46},  {'m', 36, 47},
      {'z', 0, 0},    {'m', 0, 11},   {'z', 120, 120}, {'b', 120, 127}, {'h', 120, {}}, {'m', 120, {}},
      {'Z', 36, {}},  {'a', 36, {}},  {'o', 36, {}},  {' ', 36, {}},  {0, 36, {}},    {255, 36, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.code)) + " at " + std::to_string(c.octave));
    EXPECT_EQ(ComputerKeys::noteOf(c.code, c.octave), c.note);
  }
}

TEST(ComputerKeys, CommandKeysMoveOctaveAndVelocityWithinTheirLimits) {
  struct Case {
    int code;
    ComputerKeys::Settings before;
    ComputerKeys::Settings after;
    std::string status;
  };
  // 'p' and 'o' move the octave base by 12 within 0..120, and the status names it as base / 12 -
  // 2, so 48 reads "Octave 2" and 0 reads "Octave -2". 'u' and 'i' move velocity by 5. Going up, a
  // step past 126 is refused rather than clamped, so 121 becomes 126 but 125 stays 125. Going down
  // clamps at 1.
  const std::vector<Case> cases = {
      {'p', {36, 100}, {48, 100}, "Octave 2"},
      {'o', {36, 100}, {24, 100}, "Octave 0"},
      {'o', {0, 100}, {0, 100}, "Octave -2"},      // at the bottom: unchanged, still shown
      {'p', {120, 100}, {120, 100}, "Octave 8"},   // at the top
      {'p', {108, 100}, {120, 100}, "Octave 8"},
      {'u', {36, 100}, {36, 95}, "Note Velocity: 95"},
      {'u', {36, 5}, {36, 1}, "Note Velocity: 1"},  // never below 1: a velocity-0 note-on is a note-off
      {'u', {36, 1}, {36, 1}, "Note Velocity: 1"},
      {'i', {36, 100}, {36, 105}, "Note Velocity: 105"},
      {'i', {36, 121}, {36, 126}, "Note Velocity: 126"},
      {'i', {36, 125}, {36, 125}, "Note Velocity: 125"},
      {' ', {36, 100}, {36, 100}, ""},
      {'q', {36, 100}, {36, 100}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.code)));
    const Command command = ComputerKeys::commandOf(c.code);
    const auto after = ComputerKeys::apply(command, c.before);
    EXPECT_EQ(after, c.after);
    // Keys that are not commands leave the settings unchanged and produce an empty status.
    EXPECT_EQ(ComputerKeys::statusText(command, after), c.status);
  }
}

TEST(ComputerKeys, RepeatedVelocityKeysStopAtOneAndAtOneHundredTwentyFive) {
  ComputerKeys::Settings s;
  for (int i = 0; i < 20; ++i) s = ComputerKeys::apply(Command::VelocityDown, s);
  EXPECT_EQ(s.velocity, 1);
  s.velocity = 100;
  // From 100, up steps reach 125, and the next step to 130 is refused, so velocity holds there.
  for (int i = 0; i < 20; ++i) s = ComputerKeys::apply(Command::VelocityUp, s);
  EXPECT_EQ(s.velocity, 125);
  for (int i = 0; i < 20; ++i) s = ComputerKeys::apply(Command::OctaveUp, s);
  EXPECT_EQ(s.octave, 120);
  for (int i = 0; i < 20; ++i) s = ComputerKeys::apply(Command::OctaveDown, s);
  EXPECT_EQ(s.octave, 0);
}

TEST(NoteMessages, BytesOfEachMessage) {
  struct Case {
    Message message;
    Message bytes;
  };
  // The status byte is the message type ORed with the channel. allNotesOff is controller 0x7B and
  // modulation is controller 0x01. Pitch bend puts its 0..127 value in the high data byte and
  // leaves the low byte zero. In the last case, channel 16, note 200 and velocity 255 come out as
  // channel 0, 0x48 (200 - 128 = 72) and 0x7F.
  const std::vector<Case> cases = {
      {NoteMessages::noteOn(0, 36, 100), {0x90, 0x24, 0x64}},
      {NoteMessages::noteOn(15, 127, 1), {0x9F, 0x7F, 0x01}},
      {NoteMessages::noteOff(0, 36, 0), {0x80, 0x24, 0x00}},
      {NoteMessages::noteOff(9, 60, 100), {0x89, 0x3C, 0x64}},
      {NoteMessages::allNotesOff(0), {0xB0, 0x7B, 0x00}},
      {NoteMessages::allNotesOff(15), {0xBF, 0x7B, 0x00}},
      {NoteMessages::modulation(0, 64), {0xB0, 0x01, 0x40}},
      {NoteMessages::pitchBend(0, 127), {0xE0, 0x00, 0x7F}},
      {NoteMessages::pitchBend(3, 64), {0xE3, 0x00, 0x40}},
      // nothing outside the ranges can become a status byte
      {NoteMessages::noteOn(16, 200, 255), {0x90, 0x48, 0x7F}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].message, cases[i].bytes);
  }
}

TEST(PianoKeys, KeysNotesAndTexts) {
  // noteOfKey adds the key index to the base note. It gives nothing for a negative key or a result
  // past 127: 55 + 72 = 127 is accepted, 56 + 72 = 128 is not. keyOfNote is the reverse and gives
  // nothing below the base.
  EXPECT_EQ(PianoKeys::noteOfKey(0, 36), 36);
  EXPECT_EQ(PianoKeys::noteOfKey(55, 72), 127);
  EXPECT_EQ(PianoKeys::noteOfKey(56, 72), std::nullopt);
  EXPECT_EQ(PianoKeys::noteOfKey(-1, 36), std::nullopt);
  EXPECT_EQ(PianoKeys::keyOfNote(30, 36), std::nullopt);
  EXPECT_EQ(PianoKeys::keyOfNote(36, 36), 0);
  EXPECT_EQ(PianoKeys::keyOfNote(127, 0), 127);
  EXPECT_EQ(PianoKeys::keyOfNote(128, 0), std::nullopt);

  // Channels are shown 1-based, and a note's octave is note / 12, so 36 is C3 and 61 = 5 * 12 + 1
  // is C#5.
  EXPECT_EQ(PianoKeys::playStatus(0, 36, 100), "Play Chn: 1 Key: C3 Vel: 100");
  EXPECT_EQ(PianoKeys::playStatus(15, 61, 7), "Play Chn: 16 Key: C#5 Vel: 7");

  using T = PianoKeys::SliderTarget;
  EXPECT_EQ(PianoKeys::labelText(T::Channel, 15), "Chn. 16");
  EXPECT_EQ(PianoKeys::labelText(T::Velocity, 100), "Vel.100");
  EXPECT_EQ(PianoKeys::labelText(T::Octave, 3), " Oct + 3");
  EXPECT_EQ(PianoKeys::sliderRange(T::Channel).maximum, 15);
  EXPECT_EQ(PianoKeys::sliderRange(T::Velocity).minimum, 1);
  EXPECT_EQ(PianoKeys::sliderRange(T::Velocity).maximum, 127);
  EXPECT_EQ(PianoKeys::sliderRange(T::Octave).maximum, 6);
}

TEST(HeldNotes, AKeyKeepsTheNoteItStartedUntilItStops) {
  HeldNotes held;
  // start refuses a key that is already held or lies outside 0..KeyCount-1. stop returns the note
  // the key started and frees the key, so a second stop, or a stop for a key never held, returns
  // nothing.
  EXPECT_TRUE(held.start('z', {36, 0, 100}));
  EXPECT_FALSE(held.start('z', {48, 5, 20})) << "a second start must not lose the sounding note";
  EXPECT_FALSE(held.start(-1, {1, 0, 1}));
  EXPECT_FALSE(held.start(HeldNotes::KeyCount, {1, 0, 1}));
  EXPECT_TRUE(held.any());
  EXPECT_EQ(held.stop('z'), (SoundingNote{36, 0, 100}));
  EXPECT_EQ(held.stop('z'), std::nullopt);
  EXPECT_EQ(held.stop(999), std::nullopt);
  EXPECT_FALSE(held.any());
}

}  // namespace
