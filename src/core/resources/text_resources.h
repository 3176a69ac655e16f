#pragma once

#include <string>

// The application's text resources: raw bytes, loaded on first use and held
// for the run. The initial-program texts hold at 5..297 the packed form of a
// program of their model; the factory-bank texts hold "Doruz  Data >", the
// 98,304 bytes of three banks and "< Doruz  Data".
namespace TextResources {

const std::string& InitialProgramDK();
const std::string& InitialProgramKB();
const std::string& razivudoriRA();  // Desktop factory banks
const std::string& doruzbanksKB();  // Keyboard factory banks
const std::string& README();        // the user guide, as Markdown

}  // namespace TextResources
