// "qeldsimph.ini": any file reads into working values, and what is then
// written reads back as the same values (write-then-read agreement).
#include <string_view>

#include "fuzz_target.h"
#include "midi/midi_settings_file.h"

CORVANTA_FUZZ_TARGET(settings_midi, nullptr) {
  const MidiSettings base;  // the values before any file was read
  const MidiSettings read =
      MidiSettingsFile::parse(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()), base);
  for (const int n : {read.ports.inNumber, read.ports.outNumber, read.ports.kbdNumber})
    FUZZ_CHECK(n >= -1 && n <= MidiSettingsFile::HighestPortIndex);
  for (const auto* name : {&read.ports.inName, &read.ports.kbdName, &read.ports.outName}) {
    FUZZ_CHECK(name->size() <= MidiSettingsFile::LongestName);
    FUZZ_CHECK(name->find_first_of(std::string_view("\n\r\0", 3)) == std::string::npos);
  }
  const std::string written = MidiSettingsFile::format(read);
  const MidiSettings again = MidiSettingsFile::parse(written, base);
  FUZZ_CHECK(MidiSettingsFile::format(again) == written);
  FUZZ_CHECK(again.ports.inName == read.ports.inName && again.ports.outName == read.ports.outName &&
             again.ports.kbdName == read.ports.kbdName);
  FUZZ_CHECK(again.clockOn == read.clockOn && again.realTmCnt == read.realTmCnt && again.vsysexOn == read.vsysexOn &&
             again.xpOn == read.xpOn);
}
