#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The instrument's 7-bit packing: every 7 data bytes travel as one byte that
// holds their top bits (bit k = bit 7 of the k-th byte) followed by the 7 bytes
// with bit 7 clear. 256 data bytes become 293 packed bytes.
namespace ZIZ_Zip {

inline constexpr size_t PackedProgramSize = 293;
inline constexpr size_t ProgramDataSize = 256;

// Always 293 bytes: the packing of the first 256 data bytes, a shorter input
// counting as padded with zeros.
std::vector<uint8_t> PackData(std::span<const uint8_t> data);
// 293 packed bytes give the 256 data bytes. Any other length, or a byte of
// 0x80 or more (which no well-formed message holds), gives nothing.
std::vector<uint8_t> UnPackData(std::span<const uint8_t> packed);

// The same without allocating, for bulk work: false (and out untouched) when
// the input is not a well-formed packed program.
bool unpackInto(std::span<const uint8_t> packed, std::span<uint8_t, ProgramDataSize> out);
void packInto(std::span<const uint8_t> data, std::span<uint8_t, PackedProgramSize> out);

}  // namespace ZIZ_Zip
