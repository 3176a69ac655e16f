#pragma once

// Connects the editor to the rest of the program at start-up: the parameter
// engine and the program display draw on its panels, every command button
// reaches its router, the MIDI layer writes its status line and opens the
// MIDI setup window. Call once before the editor window is first shown.
namespace EditorWiring {

void install();

// The start window's last step: shows the editor window, building it on
// first use, and brings it to the front.
void showEditor();

// Draws the pictures the editor's first paint needs, so showing it later
// costs only building the window.
void preparePictures();

}  // namespace EditorWiring
