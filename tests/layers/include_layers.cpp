/*
 * Checks a source tree's include lines against a bottom-to-top order of its top-level folders, and
 * finds cycles among its headers. includesOf reads each line with a regex, sourceFiles lists the
 * .h and .cpp files as sorted relative paths, and folderOf maps a path to its first folder, or to
 * the last folder of the order for files at the root. layerBreaks ranks both ends of each quoted
 * include that exists under the root and reports those going up or into an unknown folder, plus
 * Qt-style angle includes in core. headerCycles builds a graph of header-to-header includes and
 * walks it depth first.
 */
#include "include_layers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace IncludeLayers {
namespace {

// quoted is true for "..." and false for <...>; only quoted includes are checked against the
// layers.
struct Include {
  std::string target;  // as written between the quotes or brackets
  bool quoted = true;
};

std::vector<Include> includesOf(const fs::path& file) {
  // Group 1 is the opening delimiter and group 2 the target. The leading ^\s* means a line with
  // code or // before the # does not count.
  static const std::regex line(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::vector<Include> found;
  // A file that cannot be opened fails the first getline, so it contributes no includes.
  std::ifstream in(file);
  std::string text;
  std::smatch m;
  while (std::getline(in, text)) {
    if (std::regex_search(text, m, line)) found.push_back({m[2].str(), m[1].str() == "\""});
  }
  return found;
}

// Every header and source file under the root, as paths relative to it.
std::vector<std::string> sourceFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) {
      files.push_back(entry.path().lexically_relative(root).generic_string());
    }
  }
  // Directory iteration order is unspecified, so sorting is what gives the exact, repeatable break
  // lists the tests compare against.
  std::sort(files.begin(), files.end());
  return files;
}

// For example, "midi/port.h" gives "midi", and "main.cpp", which has no slash, gives order.back().
// order must not be empty.
std::string folderOf(const std::string& relative, const std::vector<std::string>& order) {
  const size_t slash = relative.find('/');
  return slash == std::string::npos ? order.back() : relative.substr(0, slash);
}

}  // namespace

std::vector<std::string> layerBreaks(const fs::path& root, const std::vector<std::string>& order) {
  // -1 marks a folder that is not in the order.
  auto rankOf = [&](const std::string& folder) {
    const auto at = std::find(order.begin(), order.end(), folder);
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
  };
  std::vector<std::string> breaks;
  for (const std::string& file : sourceFiles(root)) {
    const std::string from = folderOf(file, order);
    const int fromRank = rankOf(from);
    // A file in an unknown folder is reported once, and its own includes are not examined.
    if (fromRank < 0) {
      breaks.push_back(file + ": the folder " + from + " has no place in the layers");
      continue;
    }
    for (const Include& inc : includesOf(root / file)) {
      if (!inc.quoted) {
        // A capital Q followed by another capital letter, as in <QString>, counts as Qt, while
        // <queue> does not. Angle includes are checked only from core and are otherwise skipped.
        if (from == "core" && inc.target.size() > 1 && inc.target[0] == 'Q' && std::isupper(inc.target[1])) {
          breaks.push_back(file + ": #include <" + inc.target + "> brings Qt into core");
        }
        continue;
      }
      // Targets are resolved against the root only, so an include written relative to the
      // including file's own folder is never checked.
      if (!fs::exists(root / inc.target)) continue;  // generated, or beside the file
      const std::string to = folderOf(inc.target, order);
      const int toRank = rankOf(to);
      const std::string line = file + ": #include \"" + inc.target + "\"";
      if (toRank < 0) {
        breaks.push_back(line + " names the folder " + to + ", which has no place in the layers");
      } else if (toRank > fromRank) {
        breaks.push_back(line + " goes up from " + from + " to " + to);
      }
    }
  }
  return breaks;
}

// Only headers take part: .cpp files are never included, so they cannot close a cycle.
std::vector<std::string> headerCycles(const fs::path& root) {
  std::map<std::string, std::vector<std::string>> includes;
  for (const std::string& file : sourceFiles(root)) {
    if (fs::path(file).extension() != ".h") continue;
    // operator[] creates an entry even for a header with no includes, so every header appears as a
    // starting point in the loop below.
    auto& targets = includes[file];
    for (const Include& inc : includesOf(root / file)) {
      if (inc.quoted && fs::path(inc.target).extension() == ".h" && fs::exists(root / inc.target)) {
        targets.push_back(inc.target);
      }
    }
  }
  // Depth first; a header met again while still on the path closes a cycle.
  std::vector<std::string> cycles;
  // A header goes into done only after all of its includes have been walked, so it is never
  // expanded twice. Each edge is therefore looked at once, and a cycle is reported at the edge
  // that closes it.
  std::set<std::string> done;
  std::vector<std::string> path;
  // A lambda cannot name itself, so it receives itself as self in order to recurse.
  auto visit = [&](auto&& self, const std::string& header) -> void {
    path.push_back(header);
    for (const std::string& next : includes[header]) {
      const auto onPath = std::find(path.begin(), path.end(), next);
      if (onPath != path.end()) {
        std::string cycle;
        // The text runs from the first place next appears on the path to the path's end, then
        // repeats next. For example, path [a, b, c] with next a gives "a -> b -> c -> a".
        for (auto it = onPath; it != path.end(); ++it) cycle += *it + " -> ";
        cycles.push_back(cycle + next);
      } else if (!done.count(next)) {
        self(self, next);
      }
    }
    path.pop_back();
    done.insert(header);
  };
  // The map iterates in sorted order, so the walk starts from the alphabetically first header not
  // yet done, and that choice fixes where each cycle's text begins.
  for (const auto& [header, targets] : includes) {
    if (!done.count(header)) visit(visit, header);
  }
  return cycles;
}

}  // namespace IncludeLayers
