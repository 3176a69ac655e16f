// The instrument's 7-bit packing: unpacking refuses what no message holds,
// both ways of unpacking agree, and packing gives back what was unpacked.
#include <array>

#include "core/sysex/ziz_zip.h"
#include "fuzz_target.h"

CORVANTA_FUZZ_TARGET(unpack, nullptr) {
  const std::vector<uint8_t> data = ZIZ_Zip::UnPackData(input);
  std::array<uint8_t, ZIZ_Zip::ProgramDataSize> into{};
  const bool ok = ZIZ_Zip::unpackInto(input, into);
  FUZZ_CHECK(ok == !data.empty());
  if (!ok) {
    FUZZ_CHECK(std::all_of(into.begin(), into.end(), [](uint8_t b) { return b == 0; }));
  } else {
    FUZZ_CHECK(input.size() == ZIZ_Zip::PackedProgramSize);
    FUZZ_CHECK(data.size() == ZIZ_Zip::ProgramDataSize);
    FUZZ_CHECK(std::equal(data.begin(), data.end(), into.begin()));
    const std::vector<uint8_t> packed = ZIZ_Zip::PackData(data);
    FUZZ_CHECK(packed.size() == ZIZ_Zip::PackedProgramSize);
    FUZZ_CHECK(std::all_of(packed.begin(), packed.end(), [](uint8_t b) { return b < 0x80; }));
    FUZZ_CHECK(ZIZ_Zip::UnPackData(packed) == data);
  }
  // Any bytes, taken as program data, pack into a message that unpacks to them.
  std::vector<uint8_t> asData(input.begin(), input.begin() + std::min(input.size(), ZIZ_Zip::ProgramDataSize));
  const std::vector<uint8_t> packed = ZIZ_Zip::PackData(asData);
  asData.resize(ZIZ_Zip::ProgramDataSize, 0);
  FUZZ_CHECK(ZIZ_Zip::UnPackData(packed) == asData);
}
