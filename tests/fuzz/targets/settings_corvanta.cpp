// "corvanta.ini": any file reads into working values, and what is then
// written reads back as the same values (write-then-read agreement).
#include "core/files/settings_file.h"
#include "core/state/key_piano_module.h"
#include "fuzz_target.h"

namespace {

// What start-up sets before it reads the file.
void prepare() { Key_Piano_Module::MIDIVolume = 100; }

std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

CORVANTA_FUZZ_TARGET(settings_corvanta, prepare) {
  SettingsFile::readSettingsText(input);
  const std::string written = SettingsFile::formatSettings();
  FUZZ_CHECK(SettingsFile::splitLines(bytesOf(written), 1000).size() == SettingsFile::LineCount);
  SettingsFile::readSettingsText(bytesOf(written));
  FUZZ_CHECK(SettingsFile::formatSettings() == written);
}
