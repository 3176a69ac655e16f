#include "program_on_jack.h"

#include <fstream>
#include <vector>

#include "app/app.h"
#include "core/files/settings_file.h"
#include "core/state/module_new.h"
#include "doruz_emulator_jack.h"
#include "midi/midi_settings_file.h"

namespace ProgramOnJack {

bool start(const QString& dataDir, int model, std::string* error) {
  const std::string folder = dataDir.toStdString() + "/";
  std::vector<std::string> settings(SettingsFile::LineCount);
  settings[static_cast<size_t>(SettingsFile::Line::Velocity)] = "100";
  settings[static_cast<size_t>(SettingsFile::Line::Model)] = std::to_string(model);
  std::ofstream ini(folder + SettingsFile::FileName);
  for (const auto& line : settings) ini << line << "\n";
  ini.close();
  MidiSettings midi;
  midi.ports = {1, 1, 0, DoruzEmulatorJackClient::SourceName, "", DoruzEmulatorJackClient::DestinationName};
  if (!ini || !MidiSettingsFile::write(folder + MidiSettingsFile::FileName, midi)) {
    if (error) *error = "the settings files could not be written to " + folder;
    return false;
  }
  qputenv("CORVANTA_MIDI_API", "jack");
  App::setDataDir(dataDir);
  App::hooks().screenWidth = [] { return 1280; };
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
