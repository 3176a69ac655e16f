#pragma once

// Connects the global settings to the rest of the program: the MIDI layer
// hands over received global dumps and NRPNs, the MIDI setup window its
// channel popup, and the editor's "Global Settings" command opens the
// window of the active model. Start-up calls it once; tests after a reset.
namespace GlobalsWiring {

void install();

// Shows the "Global Settings" window of the active model (GlbDK for the
// Doruz Desktop, GlbKB for the Doruz Keyboard); nothing for any other model.
// Does not wait for the window to close.
void showGlobalSettings();

}  // namespace GlobalsWiring
