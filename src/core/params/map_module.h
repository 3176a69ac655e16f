#pragma once

#include <array>

// Received NRPN number -> program data index for the active model. Numbers the
// model does not list hold NoIndex, so an unmapped number never lands on a
// real data index.
namespace MapModule {

inline constexpr int NoIndex = -1;
inline std::array<int, 512> PAMP = [] {
  std::array<int, 512> map{};
  map.fill(NoIndex);
  return map;
}();

}  // namespace MapModule
