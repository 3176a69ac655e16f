// libFuzzer options: -max_len=100000 -detect_leaks=0
// The framing of the data files: the bytes between the markers never reach
// outside the file, and an all-banks file loads only when it holds exactly
// three banks, which then save back byte for byte.
#include <algorithm>

#include "core/files/data_framing.h"
#include "core/state/module_new.h"
#include "fuzz_target.h"

namespace F = ZIZ_FileL_Module;

namespace {

void prepare() {
  ModuleNew::DORUZ_MODEL = ModuleNew::DesktopModel;
  F::PreLoad_App({});
}

bool inside(const Bytes& part, std::span<const uint8_t> whole) {
  return part.size() + 2 * F::MarkerLength <= whole.size() &&
         std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

}  // namespace

CORVANTA_FUZZ_TARGET(bank_framing, prepare) {
  for (const auto& [start, end] : {std::pair{F::DataStart, F::DataEnd}, std::pair{F::LibrStart, F::LibrEnd}}) {
    const Bytes framed = F::GET_DATA_FROM_FILE(start, end, input);
    FUZZ_CHECK(framed.empty() || inside(framed, input));
  }
  const Bytes content = F::allBanksContent(input);
  FUZZ_CHECK(content.empty() || inside(content, input));
  const bool loaded = F::Load_Doruz_All(input);
  FUZZ_CHECK(loaded == (content.size() == F::AllBanksBytes));
  if (loaded) FUZZ_CHECK(F::FormatDoruz() == content);
}
