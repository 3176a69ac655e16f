/*
 * Starts the program the way its own start-up does, on a fresh data folder with MIDI forced to
 * JACK; stop closes it and removes the variable again.
 */
#include "program_on_jack.h"

#include "app/app.h"
#include "core/state/module_new.h"
#include "jack_program.h"

namespace ProgramOnJack {

bool start(const QString& dataDir, int model, std::string* error) {
  const std::string folder = dataDir.toStdString() + "/";
  if (!JackProgram::writeStartFiles(folder, model)) {
    if (error) *error = "the settings files could not be written to " + folder;
    return false;
  }
  qputenv("CORVANTA_MIDI_API", "jack");
  App::setDataDir(dataDir);
  App::hooks().screenWidth = [] { return 1280; };
  // Start-up also counts as failed if it opened but did not take the requested model.
  if (!App::Event_Open() || ModuleNew::DORUZ_MODEL != model) {
    if (error) *error = "start-up did not finish";
    return false;
  }
  App::wireWindows();
  return true;
}

void stop() {
  App::Event_Close();
  qunsetenv("CORVANTA_MIDI_API");
}

}  // namespace ProgramOnJack
