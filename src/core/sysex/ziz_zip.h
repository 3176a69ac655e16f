#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The instrument's 7-bit packing: every 7 data bytes travel as one byte that
// holds their top bits (bit k = bit 7 of the k-th byte) followed by the 7 bytes
// with bit 7 clear. 256 data bytes become 293 packed bytes.
namespace ZIZ_Zip {

inline constexpr size_t PackedProgramSize = 293;
inline constexpr size_t ProgramDataSize = 256;

std::vector<uint8_t> PackData(std::span<const uint8_t> data);
// 293 packed bytes give the 256 data bytes; any other length gives nothing.
std::vector<uint8_t> UnPackData(std::span<const uint8_t> packed);

}  // namespace ZIZ_Zip
