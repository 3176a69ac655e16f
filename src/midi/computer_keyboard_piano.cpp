/*
 * Plays notes from typed keys. PlayNoteON sends a note-on, records the sounding note in notes
 * under its key code and starts the TimerNote poll. TimerNote_Action calls PlayNoteOff for each
 * recorded key that is no longer down, and stops the timer once no polled key is held. octave and
 * MIDIVolume are shared settings that command keys change between notes.
 */
#include "midi/computer_keyboard_piano.h"

#include <QByteArray>

#include "core/playing/computer_keys.h"
#include "core/state/key_piano_module.h"
#include "midi/midi_app_timers.h"
#include "midi/midi_hooks.h"
#include "midi/midi_module.h"
#include "midi/stat_win.h"

namespace Key_Piano_Module {

namespace {

void startNote(int code) {
  if (notes.held(code) || !KeyStateTracker::instance().isDown(code)) return;
  const auto note = ComputerKeys::noteOf(code, octave);
  if (!note) return;  // above 127 at this octave
  // Channel and velocity are captured now, so later octave or velocity changes cannot alter this
  // note's note-off.
  const SoundingNote sounding{*note, MIDI_CH, MIDIVolume};
  sendPlayed(NoteMessages::noteOn(sounding.channel, sounding.note, sounding.velocity));
  notes.start(code, sounding);
  if (VPiano_Win > 0) callHook(midiHooks().NoteON, sounding.note);
  MidiAppTimers& timers = MidiAppTimers::instance();
  // The action is set before each start, so the timer always runs this module's poll.
  timers.setNoteAction(&TimerNote_Action);
  if (!timers.TimerNote().isActive()) timers.TimerNote().start();
}

}  // namespace

void sendPlayed(const NoteMessages::Message& m) { MIDI_Module::Send_CC(true, m[0], m[1], m[2]); }

void PlayNoteON(const QString& key) {
  const QByteArray bytes = key.toUtf8();
  if (bytes.isEmpty()) return;
  // Only the first UTF-8 byte is used as the key code.
  const int code = static_cast<unsigned char>(bytes[0]);
  const ComputerKeys::Command command = ComputerKeys::commandOf(code);
  if (command == ComputerKeys::Command::Silence) {
    Set_Silence();
  } else if (ComputerKeys::semitoneOf(code)) {
    startNote(code);
  } else if (command != ComputerKeys::Command::None) {
    // The command gets the current octave and velocity and returns both updated values, which are
    // stored back.
    const ComputerKeys::Settings after = ComputerKeys::apply(command, {octave, MIDIVolume});
    octave = after.octave;
    MIDIVolume = after.velocity;
    StatWin::instance()->showText(QString::fromStdString(ComputerKeys::statusText(command, after)));
  }
}

void PlayNoteOff(int code) {
  const auto sounding = notes.stop(code);
  if (!sounding) return;
  sendPlayed(NoteMessages::noteOff(sounding->channel, sounding->note, sounding->velocity));
  if (VPiano_Win > 0) callHook(midiHooks().NoteOFF, sounding->note);
}

void Set_Silence() {
  for (int channel = 0; channel < 16; ++channel) sendPlayed(NoteMessages::allNotesOff(channel));
}

void TimerNote_Action() {
  const KeyStateTracker& keys = KeyStateTracker::instance();
  bool held = false;
  for (int code = ComputerKeys::FirstPolledCode; code <= ComputerKeys::LastPolledCode; ++code) {
    if (keys.isDown(code))
      held = true;
    else if (notes.held(code))
      PlayNoteOff(code);
  }
  // held is true while any polled key is down, sounding or not, which keeps the timer running.
  if (!held) MidiAppTimers::instance().TimerNote().stop();
}

}  // namespace Key_Piano_Module
