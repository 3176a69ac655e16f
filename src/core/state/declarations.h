#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Platform values, the system-exclusive header, the program folder and the
// settings reader's line buffer.
namespace Declarations {

inline bool MACX = false;              // true: our own port layer with virtual ports
inline std::string NL;                 // line ending of message texts and exports
inline std::vector<uint8_t> QHEAD;     // F0 01 <device id>
inline std::string App_App_Path;       // the data folder, ending in '/'
inline bool GONOT = false;             // the program itself is updating the screen
inline bool XP_ON = false;
inline bool Debugon = false;
inline std::array<std::string, 128> KeyListSeq{};
inline std::array<std::string, 101> sss{};

// Sets GONOT for a scope and puts back the earlier value on every exit path,
// so a nested update inside a received batch never clears the flag for the
// rest of the outer one and an exception never leaves it set. It only ever
// sets the flag: nothing may force it off while an outer update holds it.
class GonotGuard {
 public:
  GonotGuard() : saved_(GONOT) { GONOT = true; }
  ~GonotGuard() { GONOT = saved_; }
  GonotGuard(const GonotGuard&) = delete;
  GonotGuard& operator=(const GonotGuard&) = delete;

 private:
  bool saved_;
};

}  // namespace Declarations
