#pragma once

#include <functional>

// What the editor's toolbar, command router and menus reach in other parts of
// the program. Each entry is filled by the part that owns it; an entry without
// a handler, or whose owner says it is not ready, is unavailable: its menu
// item and toolbar button are shown disabled, and running it does nothing and
// answers false. So no command ever does nothing silently.
namespace EditorActions {

enum class Action {
  Receive,        // ask the instrument for its edit buffer
  Send,           // show the edit program again and send it to the instrument's edit buffer
  Write,          // the "Write Program to Doruz" dialog
  Global,         // the Global Settings window of the active model
  Piano,          // the V-Piano window
  Banks,          // bring the Program Banks window to the front
  BankManager,    // the bank manager / librarian window
  Genetics,       // the Program Genetics window
  Morpher,        // the Morpher window
  Snapshots,      // the Snapshots window
  AddSnapshot,    // a copy of the edit program to the snapshots
  PhantomBanks,   // the Phantom Program Banks window
  SeqFunctions,   // the Sequencer Functions window for a track (argument 0..3)
  SeqStepEditor,  // the step editor for a track (argument 0..3)
  SeqReset,       // clear or fill a track's steps (argument 0..3)
  SeqTemplates,   // the Sequencer Templates window
  Preferences,    // the Preferences window
  About,          // the About box
  OsUpdate,       // the instrument OS-update window
  MidiSetup,      // the MIDI Setup window
  HelpOnLine,     // the online help page in the browser
  LoadProgram,    // a single-program file into the edit program
  SaveProgram,    // the edit program as a single-program file
  CopyProgram,    // the edit program onto the program clipboard
  PasteProgram,   // the clipboard's first program into the current bank slot
  InitProgram,    // a freshly initialised program becomes the edit program, shown and sent
  RenameProgram,  // the rename dialog for the edit program
  Count
};

using Handler = std::function<void(int argument)>;
using Ready = std::function<bool()>;

// Installs the handler of an action; `ready`, when given, is asked each time
// whether the handler can act now. An empty handler makes it unavailable.
void install(Action action, Handler handler, Ready ready = {});
bool available(Action action);
// Runs the action; false, and nothing done, when it is unavailable.
bool run(Action action, int argument = 0);

// Told after every install, so menus and buttons follow at once (the editor
// window listens while it exists).
void setChangeListener(std::function<void()> listener);

// The help page opened by "Help On Line".
inline constexpr const char* HelpAddress = "https://corvanta.org/help/";

}  // namespace EditorActions
