// libFuzzer options: -max_len=16384
// The library's file reader and the library load of any file: a library file
// is refused as a whole or gives whole records that save back the same; a
// load adds only whole programs, each to a category of the library, never
// past a category's capacity, and says why when it takes nothing.
#include <algorithm>

#include "core/files/library_file.h"
#include "core/library/library_store.h"
#include "core/state/prog_lib_module.h"
#include "fuzz_setup.h"
#include "fuzz_target.h"

namespace F = ZIZ_FileL_Module;
namespace L = PROG_Lib_Module;

CORVANTA_FUZZ_TARGET(library_file, FuzzSetup::desktopHeader) {
  const F::LibraryFileRead read = F::readLibraryFile(input);
  FUZZ_CHECK(read.ok == read.message.empty());
  if (read.ok) FUZZ_CHECK(read.framed && !read.records.empty());
  std::vector<ProgramRef> programs;
  for (const auto& record : read.records) {
    FUZZ_CHECK(record.size() == 256);
    FUZZ_CHECK(record.data() >= input.data() && record.data() + record.size() <= input.data() + input.size());
    programs.push_back(newProgram());
    programs.back()->SetData(Bytes(record.begin(), record.end()));
  }
  if (read.ok) {
    const Bytes saved = F::buildLibraryFile(programs);
    const F::LibraryFileRead again = F::readLibraryFile(saved);
    FUZZ_CHECK(again.ok && again.records.size() == read.records.size());
    for (size_t i = 0; i < read.records.size(); ++i)
      FUZZ_CHECK(std::equal(read.records[i].begin(), read.records[i].end(), again.records[i].begin()));
  }

  L::clearAll();
  const int answer = input.empty() ? 0 : input.back() % 3;
  int asked = 0;
  const F::LibraryLoad load = F::Load_ProgramLibrary(input, [&](const std::string&) {
    ++asked;
    return answer;
  });
  FUZZ_CHECK(asked <= 1);
  FUZZ_CHECK(load.added == FuzzSetup::programsInLibrary());
  // Only a cancelled question takes nothing without a word.
  if (!load.ok) FUZZ_CHECK(load.added == 0 && (asked == 1 || !load.message.empty()));
  for (int c = 0; c < L::CategoryRows; ++c) {
    FUZZ_CHECK(L::LIB_SIZE(c) <= L::CategoryCapacity);
    if (c >= L::CategoryCount) FUZZ_CHECK(L::LIB_SIZE(c) == 0);
    for (int i = 0; i < L::LIB_SIZE(c); ++i) FUZZ_CHECK(L::entry(c, i) && L::entry(c, i)->isComplete());
  }
}
