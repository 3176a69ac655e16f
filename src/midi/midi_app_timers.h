#pragma once

#include <QTimer>

#include <functional>
#include <set>

// The timers of the MIDI path. They belong to the application, not to the
// MIDI setup window, so closing that window loses no pending parameter change
// and leaves no note hanging. One shared instance, created on first use.
class MidiAppTimers {
 public:
  static MidiAppTimers& instance();

  // One-shot, 10 ms: applies received parameter changes and program
  // selections (MIDI_Module::PArMIDITimer_Action).
  QTimer& PArMIDITimer() { return parameterTimer_; }
  // Repeating, 10 ms while computer-keyboard notes sound: releases the notes
  // whose keys are no longer held. Its action is set by the piano's owner.
  QTimer& TimerNote() { return noteTimer_; }
  // Repeating, 100 ms: the polled input of the port layer without a
  // callback. Its action is set by that port layer.
  QTimer& WinMIDITimer() { return pollTimer_; }

  // Starts the parameter timer unless it is already counting: a burst keeps
  // the first schedule, so a steady stream cannot put the drain off forever.
  void armParameterTimer();

  void setNoteAction(std::function<void()> action) { noteAction_ = std::move(action); }
  void setPollAction(std::function<void()> action) { pollAction_ = std::move(action); }

  void stopAll();

 private:
  MidiAppTimers();

  QTimer parameterTimer_;
  QTimer noteTimer_;
  QTimer pollTimer_;
  std::function<void()> noteAction_;
  std::function<void()> pollAction_;
};

// Which keys of the computer keyboard are held down, from the windows' key
// press and release events; auto-repeat events are ignored, so a held key
// counts as one press until its real release.
class KeyStateTracker {
 public:
  static KeyStateTracker& instance();

  // Follows every key press and release of the application, and forgets the
  // keys when it loses the focus. Once is enough; later calls do nothing.
  static void watchApplication();
  // The key of an event as the character code of its unshifted letter (a
  // letter's press and release match whatever Shift or Caps Lock do in
  // between); other keys keep their Qt key code.
  static int codeOfKey(int qtKey);

  void keyPressed(int key, bool autoRepeat);
  void keyReleased(int key, bool autoRepeat);
  bool isDown(int key) const { return down_.count(key) > 0; }
  // Forgets every key, e.g. when the application loses the focus and the
  // releases will not reach it.
  void clear() { down_.clear(); }

 private:
  std::set<int> down_;
};
