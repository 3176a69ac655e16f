#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The file dialogs by file kind, built with the data files. Until they are
// installed, the menu items that open a file dialog are disabled.
// Kinds used here: 6 all-banks file, 8 program bank file, 11 single program.
struct FileLinks {
  // Open dialog for a file kind; what the chosen file does is the reader's.
  std::function<void(int kind, const std::string& name, int bank)> F_LOAD;
  // Save dialog for a file kind, proposing `name`; `data` is the content for
  // kinds that take it (a single program's edit-buffer dump), empty for
  // kinds whose writer builds it (banks).
  std::function<void(int kind, const std::string& name, int bank, const std::vector<uint8_t>& data)> F_SAVE;

  static FileLinks& hooks();
};
