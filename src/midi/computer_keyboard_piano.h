#pragma once

#include <QString>

#include "core/playing/note_messages.h"

// The computer keyboard as a music keyboard (the windows hand it their typed
// keys) and what both pianos send. Every message goes to the instrument on
// its real channel and is echoed on the virtual output, so other programs
// hear what is played.
namespace Key_Piano_Module {

// One typed key: a note key starts its note (once: a repeat of a sounding
// key, or of a key whose press was not seen, plays nothing), o p u i move the
// octave and velocity and show them on the note status strip, space
// silences every channel. Notes are released by TimerNote_Action.
void PlayNoteON(const QString& key);
// Ends the note the key with this character code started, with the note,
// channel and velocity it started with.
void PlayNoteOff(int code);
// All Notes Off on the 16 channels. The keys still held keep sounding in
// the piano's own record, so their releases still send their note-offs.
void Set_Silence();
// The 10 ms poll of held keys (the MIDI setup window's TimerNote action):
// ends the notes of keys that came up, and stops itself when no letter key
// is held.
void TimerNote_Action();

// Sends one played message to the instrument, echoed on the virtual output.
void sendPlayed(const NoteMessages::Message& message);

}  // namespace Key_Piano_Module
