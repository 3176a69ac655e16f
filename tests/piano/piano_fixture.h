#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "core/state/key_piano_module.h"
#include "midi/computer_keyboard_piano.h"
#include "midi/midi_fixture.h"
#include "piano/piano_wiring.h"

// The pianos wired as at start-up, playing into a loopback backend: the
// musician's start values (channel 1, octave 36, velocity 100), keys typed
// as real key events that the application sees, and the held-key poll run
// when the test says.
class PianoFixture : public MidiFixture {
 protected:
  void SetUp() override {
    MidiFixture::SetUp();
    Key_Piano_Module::MIDI_CH = 0;
    Key_Piano_Module::MIDIVolume = 100;
    Key_Piano_Module::octave = 36;
    PianoWiring::install();
  }

  MessageList played() const { return toInstrument(); }
  MessageList echoed() const { return toVirtualSource(); }

  static int qtKeyOf(char c) {
    if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
    if (c >= 'A' && c <= 'Z') return Qt::Key_A + (c - 'A');
    return c;
  }
  // A key going down as a window's key event: the application sees it, then
  // the window hands its text to the computer-keyboard piano.
  void press(char c, bool autoRepeat = false) {
    QKeyEvent e(QEvent::KeyPress, qtKeyOf(c), Qt::NoModifier, QString(QChar(c)), autoRepeat);
    QCoreApplication::sendEvent(&focusWindow, &e);
    Key_Piano_Module::PlayNoteON(QString(QChar(c)));
  }
  // A key coming up, then the next tick of the held-key poll.
  void release(char c, bool autoRepeat = false) {
    QKeyEvent e(QEvent::KeyRelease, qtKeyOf(c), Qt::NoModifier, QString(QChar(c)), autoRepeat);
    QCoreApplication::sendEvent(&focusWindow, &e);
    Key_Piano_Module::TimerNote_Action();
  }

  QWidget focusWindow;
};

inline MessageList messages(std::initializer_list<const char*> texts) {
  MessageList out;
  for (const char* t : texts) out.push_back(hex(t));
  return out;
}
