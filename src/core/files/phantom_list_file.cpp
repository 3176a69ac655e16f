#include "core/files/phantom_list_file.h"

namespace PhantomListFile {

Paths read(std::span<const uint8_t> text) {
  Paths paths;
  size_t row = 0;
  size_t start = 0;
  while (start < text.size() && row < paths.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\n') ++end;
    size_t cut = end;
    // Line ends of other systems, however many carriage returns: a path never ends in one.
    while (cut > start && text[cut - 1] == '\r') --cut;
    paths[row++].assign(reinterpret_cast<const char*>(text.data() + start), cut - start);
    start = end + 1;
  }
  return paths;
}

std::string write(const Paths& paths) {
  std::string text;
  for (const std::string& path : paths)
    if (!path.empty()) text += path + "\n";
  return text;
}

}  // namespace PhantomListFile
