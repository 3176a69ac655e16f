#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The value pop-up menus as data: which items a value box offers and the value
// each item stands for. The Qt layer shows a tree and returns the chosen tag.
namespace ValueMenus {

inline constexpr int32_t NoChoice = -1;

// A leaf stands for a value (its tag); a submenu has a title and children.
struct MenuItem {
  std::string text;
  int32_t tag = NoChoice;
  bool submenu = false;
  std::vector<MenuItem> children;
};

// Destination selectors: 0 (or 40) the Desktop's destination boxes, 441/442 the
// Desktop's track 2/4 destinations, 400/401/403 the Keyboard's.
MenuItem destinationTree(int32_t menuFlag);
// Desktop knob assignments: program-data indexes, grouped as the Desktop lays
// its program data out.
MenuItem assignTree();
MenuItem clockTree();
// The captions of kind for 0..highest in value order, leaving out values
// outside a closed list. Values are program bytes, so highest stops at 255.
MenuItem parameterTree(int32_t kind, int32_t highest);

// The menu a value box of this display kind opens, with its maximum;
// nothing for the push-button note, which opens the split-point window.
std::optional<MenuItem> treeForKind(int32_t kind, int32_t highest);

// Leaves in the order they appear (depth first), and their count.
std::vector<int32_t> leafTags(const MenuItem& root);
size_t leafCount(const MenuItem& root);
// The leaf with this text inside the submenu titled `submenu` ("" for the root).
const MenuItem* findLeaf(const MenuItem& root, const std::string& submenu, const std::string& text);

}  // namespace ValueMenus
