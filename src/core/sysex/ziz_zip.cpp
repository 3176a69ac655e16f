#include "core/sysex/ziz_zip.h"

#include <algorithm>

namespace ZIZ_Zip {

std::vector<uint8_t> PackData(std::span<const uint8_t> data) {
  std::vector<uint8_t> packed;
  packed.reserve(data.size() + (data.size() + 6) / 7);
  for (size_t start = 0; start < data.size(); start += 7) {
    const size_t count = std::min<size_t>(7, data.size() - start);
    uint8_t top = 0;
    for (size_t k = 0; k < count; ++k) top |= static_cast<uint8_t>(((data[start + k] >> 7) & 1) << k);
    packed.push_back(top);
    for (size_t k = 0; k < count; ++k) packed.push_back(data[start + k] & 0x7F);
  }
  return packed;
}

std::vector<uint8_t> UnPackData(std::span<const uint8_t> packed) {
  if (packed.size() != PackedProgramSize) return {};
  std::vector<uint8_t> data;
  data.reserve(ProgramDataSize);
  for (size_t start = 0; start < packed.size(); start += 8) {
    const uint8_t top = packed[start];
    const size_t count = std::min<size_t>(7, packed.size() - start - 1);
    for (size_t k = 0; k < count; ++k)
      data.push_back(static_cast<uint8_t>((packed[start + 1 + k] & 0x7F) | (((top >> k) & 1) << 7)));
  }
  return data;
}

}  // namespace ZIZ_Zip
