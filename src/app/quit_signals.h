#pragma once

// SIGTERM and SIGINT end the program the ordinary way (ports closed, banks
// and settings saved) without asking: the handler only writes a byte to a
// pipe, and the event loop does the rest.
namespace QuitSignals {

void install();

}  // namespace QuitSignals
