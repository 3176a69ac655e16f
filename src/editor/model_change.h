#pragma once

namespace ModuleNew {

// Stores a model (37 Doruz Desktop, 39 Doruz Keyboard) in the settings file,
// tells the user to restart and quits without the exit question; the next
// start builds everything for that model. Until the quit the running program
// keeps the model it was built for. When the settings file cannot be written
// the user is told why and nothing quits. Also for the model already active.
void ChangeModel(int model);

}  // namespace ModuleNew
