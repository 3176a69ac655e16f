// "vizodo.ini": any file reads into working preferences, and what is then
// written reads back as the same values (write-then-read agreement).
#include "base/pref_module.h"
#include "fuzz_target.h"

CORVANTA_FUZZ_TARGET(settings_prefs, nullptr) {
  Pref_Module::readPrefText(input);
  const auto control = Pref_Module::Pref_Control;
  FUZZ_CHECK(control[Pref_Module::PrefWheelDir] == 1 || control[Pref_Module::PrefWheelDir] == -1);
  FUZZ_CHECK(control[Pref_Module::PrefKnobMode] >= 0 && control[Pref_Module::PrefKnobMode] <= 2);
  FUZZ_CHECK(control[Pref_Module::PrefSeqControl] == 0 || control[Pref_Module::PrefSeqControl] == 1);
  const std::string written = Pref_Module::formatPref();
  Pref_Module::readPrefText({reinterpret_cast<const uint8_t*>(written.data()), written.size()});
  FUZZ_CHECK(Pref_Module::Pref_Control == control);
  FUZZ_CHECK(Pref_Module::formatPref() == written);
}
