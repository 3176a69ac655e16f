#include "core/resources/text_resources.h"

// Placeholder until the embedded texts are generated from resources/texts.
namespace TextResources {
const std::string& InitialProgramDK() { static const std::string t; return t; }
const std::string& InitialProgramKB() { static const std::string t; return t; }
const std::string& razivudoriRA() { static const std::string t; return t; }
const std::string& doruzbanksKB() { static const std::string t; return t; }
}  // namespace TextResources
