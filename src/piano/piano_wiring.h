#pragma once

// Connects the pianos to the rest of the program at start-up: the editor's
// V-Piano command, the keys typed in the editor windows, and the notes the
// MIDI inputs draw on the virtual piano. Call once.
namespace PianoWiring {

void install();
// The editor's V-Piano command: shows the window, creating it on first use.
void showPiano();

}  // namespace PianoWiring
