/*
 * Converts between 256 program bytes and the instrument's 293-byte 7-bit form. packInto and
 * unpackInto do the work in place, and PackData and UnPackData wrap them with a newly allocated
 * vector.
 */
#include "core/sysex/ziz_zip.h"

#include <algorithm>

namespace ZIZ_Zip {

void packInto(std::span<const uint8_t> data, std::span<uint8_t, PackedProgramSize> out) {
  const size_t available = std::min(data.size(), ProgramDataSize);
  size_t p = 0;
  // 256 bytes make 36 full groups of 7 and a last group of 4, so 37 top-bit bytes plus 256 data
  // bytes give 293.
  for (size_t start = 0; start < ProgramDataSize; start += 7) {
    const size_t count = std::min<size_t>(7, ProgramDataSize - start);
    uint8_t top = 0;
    for (size_t k = 0; k < count; ++k) {
      const uint8_t b = start + k < available ? data[start + k] : 0;
      top |= static_cast<uint8_t>((b >> 7) << k);
      out[p + 1 + k] = b & 0x7F;
    }
    out[p] = top;
    p += 1 + count;
  }
}

std::vector<uint8_t> PackData(std::span<const uint8_t> data) {
  std::vector<uint8_t> packed(PackedProgramSize);
  packInto(data, std::span<uint8_t, PackedProgramSize>(packed.data(), PackedProgramSize));
  return packed;
}

bool unpackInto(std::span<const uint8_t> packed, std::span<uint8_t, ProgramDataSize> out) {
  if (packed.size() != PackedProgramSize) return false;
  uint8_t high = 0;
  // Every byte is scanned before anything is written, so out stays untouched when the input is
  // refused.
  for (uint8_t b : packed) high |= b;
  if (high & 0x80) return false;
  size_t i = 0;
  for (size_t start = 0; start < PackedProgramSize; start += 8) {
    const uint8_t top = packed[start];
    // Groups start every 8 packed bytes; the last starts at 288 and holds 293 - 288 - 1 = 4 data
    // bytes.
    const size_t count = std::min<size_t>(7, PackedProgramSize - start - 1);
    for (size_t k = 0; k < count; ++k)
      out[i++] = static_cast<uint8_t>(packed[start + 1 + k] | (((top >> k) & 1) << 7));
  }
  return true;
}

std::vector<uint8_t> UnPackData(std::span<const uint8_t> packed) {
  std::vector<uint8_t> data(ProgramDataSize);
  if (!unpackInto(packed, std::span<uint8_t, ProgramDataSize>(data.data(), ProgramDataSize))) return {};
  return data;
}

}  // namespace ZIZ_Zip
