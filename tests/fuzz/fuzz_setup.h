#pragma once

// What the targets of the receive side need around them: a started program
// for one model (edit buffer, labels, NRPN map, factory banks, the sysex
// header), the parameter engine wired to the MIDI layer, and an in-process
// MIDI backend with every port open, so whatever an input makes the program
// send goes somewhere and is then forgotten.
#include <cstdint>
#include <span>

namespace FuzzSetup {

void startedProgram(int model);
// The input as the instrument's input delivers it. First byte: how many
// bytes say where packets are cut and when the parameter timer fires; then
// those, then the stream. The timer fires once more at the end.
void receiveStream(std::span<const uint8_t> input);
// Forgets what one input left half-done or sent, so the next input starts
// from the same place and nothing grows from input to input.
void afterInput();

// The file readers' targets: messages carry the Desktop's header.
void desktopHeader();
// How many programs the library holds, over all its categories.
int programsInLibrary();

}  // namespace FuzzSetup
