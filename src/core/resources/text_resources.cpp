/*
 * Gives each embedded resource as a std::string built on its first request. Each accessor pairs a
 * byte array with its size, copies them once into a function-local static, and returns a reference
 * to it, so every caller sees the same string for the whole run.
 */
#include "core/resources/text_resources.h"

#include <cstddef>

// The texts are compiled in from resources/texts and README.md
// (cmake/EmbedTexts.cmake).
namespace EmbeddedTexts {
// Each array is paired with its own size, so its length never depends on a terminator.
extern const unsigned char InitialProgramDK[];
extern const std::size_t InitialProgramDK_size;
extern const unsigned char InitialProgramKB[];
extern const std::size_t InitialProgramKB_size;
extern const unsigned char razivudoriRA[];
extern const std::size_t razivudoriRA_size;
extern const unsigned char doruzbanksKB[];
extern const std::size_t doruzbanksKB_size;
extern const unsigned char README[];
extern const std::size_t README_size;
}  // namespace EmbeddedTexts

namespace TextResources {
namespace {
// Made once, on first use, and shared by every caller for the whole run.
std::string hold(const unsigned char* bytes, std::size_t size) {
  // Built from an explicit size, so zero bytes inside the data are kept and do not end the string.
  return std::string(reinterpret_cast<const char*>(bytes), size);
}
}  // namespace

const std::string& InitialProgramDK() {
  // The static is built on the first call only; later calls return the same object, and C++
  // guarantees that this first initialisation happens once even if threads race.
  static const std::string t = hold(EmbeddedTexts::InitialProgramDK, EmbeddedTexts::InitialProgramDK_size);
  return t;
}
const std::string& InitialProgramKB() {
  static const std::string t = hold(EmbeddedTexts::InitialProgramKB, EmbeddedTexts::InitialProgramKB_size);
  return t;
}
const std::string& razivudoriRA() {
  static const std::string t = hold(EmbeddedTexts::razivudoriRA, EmbeddedTexts::razivudoriRA_size);
  return t;
}
const std::string& doruzbanksKB() {
  static const std::string t = hold(EmbeddedTexts::doruzbanksKB, EmbeddedTexts::doruzbanksKB_size);
  return t;
}
const std::string& README() {
  static const std::string t = hold(EmbeddedTexts::README, EmbeddedTexts::README_size);
  return t;
}

}  // namespace TextResources
