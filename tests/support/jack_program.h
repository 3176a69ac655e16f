#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "core/files/settings_file.h"
#include "midi/midi_settings_file.h"
#include "support/doruz_emulator_jack.h"

// What the tests of the whole program over real JACK MIDI share.
namespace JackProgram {

// A data folder ("…/", ending in '/') for an ordinary start-up with a model
// and the MIDI ports named after the emulated instrument's JACK ports.
inline bool writeStartFiles(const std::string& folder, int model) {
  std::vector<std::string> settings(SettingsFile::LineCount);
  settings[static_cast<size_t>(SettingsFile::Line::Velocity)] = "100";
  settings[static_cast<size_t>(SettingsFile::Line::Model)] = std::to_string(model);
  std::ofstream ini(folder + SettingsFile::FileName);
  for (const auto& line : settings) ini << line << "\n";
  ini.close();
  MidiSettings midi;
  midi.ports = {1, 1, 0, DoruzEmulatorJackClient::SourceName, "", DoruzEmulatorJackClient::DestinationName};
  return ini.good() && MidiSettingsFile::write(folder + MidiSettingsFile::FileName, midi);
}

}  // namespace JackProgram
