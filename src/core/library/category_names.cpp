#include "core/library/category_names.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/banks/bank_texts.h"
#include "core/state/prog_lib_module.h"

namespace CategoryNames {

namespace {

struct Listeners {
  std::vector<std::pair<int, Listener>> all;
  int nextId = 1;
};

// Never destroyed: a window may stop listening while the program ends.
Listeners& listeners() {
  static auto* l = new Listeners;
  return *l;
}

}  // namespace

void rename(int category, std::string_view name) {
  auto& labels = PROG_Lib_Module::CatLabel;
  if (category < 0 || static_cast<size_t>(category) >= labels.size()) return;
  labels[static_cast<size_t>(category)] = BankTexts::shownName(name);
  // By id, each looked up again: a listener may end another view (or its own).
  std::vector<int> ids;
  for (const auto& [id, listener] : listeners().all) ids.push_back(id);
  for (int id : ids) {
    const auto& all = listeners().all;
    const auto it = std::find_if(all.begin(), all.end(), [id](const auto& l) { return l.first == id; });
    if (it == all.end()) continue;
    const Listener call = it->second;  // a copy: the listener may stop listening
    call(category);
  }
}

int listen(Listener listener) {
  if (!listener) return 0;
  Listeners& l = listeners();
  const int id = l.nextId++;
  l.all.emplace_back(id, std::move(listener));
  return id;
}

void stopListening(int id) {
  std::erase_if(listeners().all, [id](const auto& l) { return l.first == id; });
}

}  // namespace CategoryNames
