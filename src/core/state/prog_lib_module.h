#pragma once

#include <array>
#include <string>

// The library's category names by category number; 0..23 are in use and kept
// in the application settings file.
namespace PROG_Lib_Module {

inline constexpr int CategoryCount = 24;
inline std::array<std::string, 256> CatLabel{};

}  // namespace PROG_Lib_Module
