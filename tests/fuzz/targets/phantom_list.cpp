// The phantom banks' list of bank files: any text gives at most 100 rows of
// single-line paths, and writing the rows then reading them back gives the
// same rows, closed up (empty rows are left out when written).
#include <algorithm>

#include "core/files/phantom_list_file.h"
#include "fuzz_target.h"

namespace L = PhantomListFile;

CORVANTA_FUZZ_TARGET(phantom_list, nullptr) {
  const L::Paths rows = L::read(input);
  for (const std::string& path : rows) FUZZ_CHECK(path.find('\n') == std::string::npos);
  const std::string text = L::write(rows);
  const L::Paths again = L::read(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  L::Paths closedUp{};
  std::copy_if(rows.begin(), rows.end(), closedUp.begin(), [](const std::string& p) { return !p.empty(); });
  FUZZ_CHECK(again == closedUp);
}
