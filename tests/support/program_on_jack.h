#pragma once

#include <QString>
#include <string>

// The whole program started the ordinary way on a fresh data folder whose
// settings name the emulated instrument's JACK ports (model, velocity and
// the MIDI settings file), with MIDI through JACK and the windows wired as
// the start window wires them. A JACK server and the emulator's JACK client
// must be running.
namespace ProgramOnJack {

// False with `error` set when start-up did not finish.
bool start(const QString& dataDir, int model, std::string* error);
// Quits as the program does (banks and settings saved) and puts the
// environment back.
void stop();

}  // namespace ProgramOnJack
