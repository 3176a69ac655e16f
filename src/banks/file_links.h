#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The file dialogs by file kind, built with the data files. Until they are
// installed, the menu items that open a file dialog are disabled.
// Kinds used here: 6 all-banks file, 8 program bank file, 9 library file
// (save), 10 library, bank or program file into the library (load), 11
// single program.
struct FileLinks {
  // Open dialog for a file kind; what the chosen file does is the reader's.
  std::function<void(int kind, const std::string& name, int bank)> F_LOAD;
  // Save dialog for a file kind, proposing `name`; `data` is the content for
  // kinds that take it (a single program's edit-buffer dump), empty for
  // kinds whose writer builds it (banks). True when a file was written; a
  // cancelled dialog or a failed save answers false, so a caller that saves
  // before it clears something can keep it instead.
  std::function<bool(int kind, const std::string& name, int bank, const std::vector<uint8_t>& data)> F_SAVE;

  static FileLinks& hooks();
};
