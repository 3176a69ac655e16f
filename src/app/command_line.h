#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "midi/midi_system.h"

// What the command line asks of this run. Read before anything else (no
// window, no file), so that a mistyped option says what is wrong instead of
// starting the program in the default data folder.
namespace CommandLine {

struct Options {
  QString dataDir;                        // "" for the per-user data folder
  std::optional<MidiApiChoice> midiApi;   // none: the environment, then what the computer has
  bool midiLog = false;
};

struct Outcome {
  std::optional<Options> options;  // set: start the program with them
  int exitCode = 0;                // otherwise exit with this, after printing
  QString out;                     //   this on standard output
  QString err;                     //   and this on standard error
};

// The program's arguments as main received them, the program's name first.
QStringList argumentsOf(int argc, char** argv);
// --help and --version print and end the run with 0; an unknown option, a
// missing value, an unknown MIDI system, a data folder that is empty or a
// file, or a stray argument print what is wrong and the usage, and end it
// with 2. Qt's own options pass for Qt to take.
Outcome parse(const QStringList& arguments);

}  // namespace CommandLine
