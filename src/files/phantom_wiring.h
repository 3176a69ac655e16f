#pragma once

// Start-up wiring of the phantom banks: the editor's and the other windows'
// "Phantom Program Banks" command, the bank files' reader and builder in
// the file dialogs, and the rename dialog's redraw of a phantom slot.
namespace PhantomWiring {

void install();
// Brings the phantom banks window to the front, creating it on first use.
void showPhantomBanks();

}  // namespace PhantomWiring
