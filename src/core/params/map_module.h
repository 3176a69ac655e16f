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

// Fill the map from the Doruz Desktop's or the Doruz Keyboard's layout. Each
// starts from an empty map, so loading one model never leaves the other's
// entries behind.
void MphPamDK();
void MphPamKB();
// By model id: 37 Desktop, 39 Keyboard; any other id leaves the map empty.
void MphPam(int model);
// Every entry back to NoIndex.
void clear();

// Where a received NRPN number lands: the map's position for a sound
// parameter, the position itself for a sequencer step (120..183), NoIndex for
// anything else, so nothing outside the program's known bytes is ever written.
int dataIndexOf(int nrpn);

}  // namespace MapModule
