#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Reads the include lines of a source tree and names what breaks its layers.
namespace IncludeLayers {

// The folders of src/, bottom to top. A file includes only its own folder's
// files and those of the folders before it, so no two folders can include
// each other, however far apart. Files at the top of the tree (main.cpp)
// belong to the top layer.
inline const std::vector<std::string> Order = {"core",  "midi",      "base",  "controls",  "editor",
                                               "banks", "tools",     "librarian", "files", "sequencer",
                                               "globals", "piano",   "shell", "app"};

// One line per include that goes up a layer, or that names or sits in a
// folder the order does not know, and per Qt header in core/:
//   "core/a.h: #include \"midi/b.h\" goes up from core to midi"
std::vector<std::string> layerBreaks(const std::filesystem::path& root, const std::vector<std::string>& order);

// One line per cycle of headers including each other: "a.h -> b.h -> a.h".
std::vector<std::string> headerCycles(const std::filesystem::path& root);

}  // namespace IncludeLayers
