#pragma once

#include "core/playing/held_notes.h"

// The global MIDI channel and the playing settings of the pianos.
namespace Key_Piano_Module {

inline int MIDI_CH = 0;        // 0..15, every channel message goes out on it
inline int MIDIVolume = 0;     // note velocity 1..127
inline int octave = 0;
inline int VPiano_Win = 0;     // above 0 once the virtual piano has been opened
// The computer keys sounding now, by character code, each with the note it
// started (its note-off must match it).
inline HeldNotes notes;

}  // namespace Key_Piano_Module
