/*
 * Keeps the registry of fuzz targets, filled by static Registration objects in the target files,
 * and looks targets up by name. A failed check prints the condition and aborts.
 */
#include "fuzz_target.h"

#include <algorithm>

namespace FuzzTargets {

// Being a function-local static, the vector exists whenever any file's Registration runs.
std::vector<Target>& all() {
  static std::vector<Target> targets;
  return targets;
}

const Target* find(const std::string& name) {
  const auto& targets = all();
  const auto it = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.name == name; });
  return it == targets.end() ? nullptr : &*it;
}

Registration::Registration(const char* name, Prepare prepare, Run run) { all().push_back({name, prepare, run}); }

void fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace FuzzTargets
