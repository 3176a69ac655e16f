#pragma once

// Makes the shell's windows reachable: the About box, the preferences window
// and the operating-system update behind the editor's commands, the note
// picker for the parameter engine and the editor window, and the MIDI log
// for the MIDI layer. Start-up calls it once, after the editor's wiring.
namespace ShellWiring {

void install();

}  // namespace ShellWiring
