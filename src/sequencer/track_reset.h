#pragma once

namespace ModuleNew {

// The "Reset" button of track 0..3: all steps to 0 when any step of the edit
// program's track is above 0, else all to the track's highest value; each of
// the 16 steps is shown, stored and sent in step order. Other tracks: nothing.
void ResetTrack(int track);

}  // namespace ModuleNew
