#pragma once

// What the targets of the receive side need around them: a started program
// for one model (edit buffer, labels, NRPN map, factory banks, the sysex
// header), the parameter engine wired to the MIDI layer, and an in-process
// MIDI backend with every port open, so whatever an input makes the program
// send goes somewhere and is then forgotten.
namespace FuzzSetup {

void startedProgram(int model);
// Forgets what one input left half-done or sent, so the next input starts
// from the same place and nothing grows from input to input.
void afterInput();

}  // namespace FuzzSetup
