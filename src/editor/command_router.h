#pragma once

// The one router of the editor's command codes: the toolbar, the sequencer
// panel's Functions, Reset and Edit buttons and the program panel's link
// switches hand their code here.
namespace ModuleNew {

// Who sent a command. The toolbar's Genetics button and the sequencer's
// fourth Edit button both carry 503; the router tells them apart by this.
enum class CommandSender { Control, Toolbar };

// controlIndex and x are not consulted; y is the new state for 600 and 601.
// A code without a case does nothing.
void SendCommandMessage(int controlIndex, int command, int x, int y, CommandSender from = CommandSender::Control);
// The status line's clicks: nothing is done with them.
void SendChangeMessage(int controlIndex, int code, int x, int y);

}  // namespace ModuleNew

namespace CommandRouter {

// Routes every command button and LED switch of the program to the router
// (ControlLinks::setCommandSink) and greys out the editor's toolbar buttons
// whose command has nothing to act on.
void install();

// Whether a command code has anything to act on now; false greys out its
// toolbar button.
bool available(int command);

}  // namespace CommandRouter
