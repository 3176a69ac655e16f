#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "core/state/key_piano_module.h"
#include "midi/computer_keyboard_piano.h"
#include "midi/loopback_backend.h"
#include "midi/midi_module.h"
#include "midi/output_queue.h"
#include "piano/piano_wiring.h"

using Message = std::vector<uint8_t>;
using Messages = std::vector<Message>;

// The pianos wired as at start-up, playing into a loopback backend: the
// musician's start values (channel 1, octave 36, velocity 100), keys typed
// as real key events that the application sees, and the held-key poll run
// when the test says.
class PianoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.setClock([this] { return clock; });
    backend.openAll();
    MIDI_Module::outputQueue().setClock([this] { return clock; });
    MIDI_Module::setBackend(&backend);
    Key_Piano_Module::MIDI_CH = 0;
    Key_Piano_Module::MIDIVolume = 100;
    Key_Piano_Module::octave = 36;
    PianoWiring::install();
  }
  void TearDown() override { MIDI_Module::setBackend(nullptr); }

  Messages played() const { return backend.sentTo(MidiRole::Out); }
  Messages echoed() const { return backend.sentTo(MidiRole::VirtualSource); }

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

  LoopbackBackend backend;
  int64_t clock = 1000;
  QWidget focusWindow;
};

// "90 24 64" -> bytes.
inline Message bytes(const std::string& text) {
  Message out;
  for (size_t i = 0; i < text.size(); i += 3) out.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
  return out;
}

inline Messages messages(std::initializer_list<const char*> texts) {
  Messages out;
  for (const char* t : texts) out.push_back(bytes(t));
  return out;
}
