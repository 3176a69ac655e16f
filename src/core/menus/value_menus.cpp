/*
 * Builds the value pop-up menus as trees of MenuItem, with captions from CaptionModule and each
 * leaf's value as its tag; treeForKind picks the tree for a display kind, and leafTags and
 * findLeaf walk a built tree.
 */
#include "core/menus/value_menus.h"

#include <algorithm>

#include "core/captions/caption_module.h"

namespace ValueMenus {
namespace {

// Root and submenu items carry NoChoice and submenu set to true, so collect walks their children
// and takes no tag from them.
MenuItem root() { return MenuItem{"", NoChoice, true, {}}; }
MenuItem leaf(std::string text, int32_t tag) { return MenuItem{std::move(text), tag, false, {}}; }
MenuItem submenu(std::string title) { return MenuItem{std::move(title), NoChoice, true, {}}; }

void addDestinations(MenuItem& menu, int32_t from, int32_t to) {
  for (int32_t v = from; v <= to; ++v) menu.children.push_back(leaf(CaptionModule::SndParDes40(v), v));
}

void addNames(MenuItem& menu, int32_t from, int32_t to) {
  for (int32_t i = from; i <= to; ++i) menu.children.push_back(leaf(CaptionModule::SndParDes105(i), i));
}

MenuItem nameGroup(std::string title, int32_t from, int32_t to) {
  MenuItem menu = submenu(std::move(title));
  addNames(menu, from, to);
  return menu;
}

}  // namespace

MenuItem destinationTree(int32_t menuFlag) {
  MenuItem menu = root();
  addDestinations(menu, 0, 0);
  MenuItem osc = submenu("OSC");
  addDestinations(osc, 1, 8);
  addDestinations(osc, 45, 46);
  menu.children.push_back(std::move(osc));
  addDestinations(menu, 9, 13);
  MenuItem lfo = submenu("LFO");
  addDestinations(lfo, 14, 23);
  menu.children.push_back(std::move(lfo));
  MenuItem env = submenu("ENVELOPE");
  addDestinations(env, 24, 39);
  menu.children.push_back(std::move(env));
  addDestinations(menu, 40, 43);

  // The tail depends on the model and the box. The Desktop's boxes also offer
  // its audio input (44), which lies inside every Desktop destination range.
  auto& tail = menu.children;
  // Desktop flags add the caption of 44, and their two sequencer boxes also add leaf 47 labelled
  // for a sequencer track; Keyboard flags label 44 and 47 as feedback controls and add 48 for a
  // sequencer box. Any other flag ends the menu at 43.
  switch (menuFlag) {
    case 0:
    case CaptionModule::Kind::Destination: addDestinations(menu, 44, 44); break;
    case CaptionModule::Kind::DestinationSeq2DK:
      addDestinations(menu, 44, 44);
      tail.push_back(leaf("Sequencer 1 Slew", 47));
      break;
    case CaptionModule::Kind::DestinationSeq4DK:
      addDestinations(menu, 44, 44);
      tail.push_back(leaf("Sequencer 3 Slew", 47));
      break;
    case CaptionModule::Kind::DestinationKB:
    case CaptionModule::Kind::DestinationSeq2KB:
    case CaptionModule::Kind::DestinationSeq4KB:
      tail.push_back(leaf("Feedback Vol", 44));
      tail.push_back(leaf("Feedback Gain", 47));
      if (menuFlag == CaptionModule::Kind::DestinationSeq2KB) tail.push_back(leaf("Sequencer 1 Slew", 48));
      if (menuFlag == CaptionModule::Kind::DestinationSeq4KB) tail.push_back(leaf("Sequencer 3 Slew", 48));
      break;
    default: break;
  }
  return menu;
}

MenuItem assignTree() {
  MenuItem menu = root();
  // The OSC group takes 0..14 and 17; 15, 16, 18, 19 and 40 stand loose at the root after ENVELOPE
  // 3, and 109..119 appear nowhere.
  MenuItem osc = nameGroup("OSC", 0, 14);
  addNames(osc, 17, 17);
  menu.children.push_back(std::move(osc));
  menu.children.push_back(nameGroup("LOWPASS FILTER", 20, 31));
  menu.children.push_back(nameGroup("VCA", 32, 39));
  menu.children.push_back(nameGroup("LFO", 41, 60));
  menu.children.push_back(nameGroup("ENVELOPE 3", 61, 69));
  for (int32_t i : {15, 16, 18, 19, 40}) addNames(menu, i, i);
  menu.children.push_back(nameGroup("MODULATION", 70, 83));
  menu.children.push_back(nameGroup("CONTROLS", 84, 91));
  addNames(menu, 92, 100);
  // The title keeps its trailing blank, and findLeaf compares titles exactly.
  menu.children.push_back(nameGroup("SEQUENCER MOD/CNTR ", 101, 108));
  // Each track covers sixteen indexes: track 0 takes 120..135 and track 3 takes 168..183, just
  // below NAME CHAR's 184.
  for (int32_t track = 0; track < 4; ++track)
    menu.children.push_back(
        nameGroup("SEQ " + std::to_string(track + 1) + " STEPS", 120 + 16 * track, 135 + 16 * track));
  menu.children.push_back(nameGroup("NAME CHAR", 184, 199));
  return menu;
}

MenuItem clockTree() {
  MenuItem menu = root();
  for (int32_t v = 0; v <= 3; ++v)
    menu.children.push_back(leaf(CaptionModule::MainParDes(CaptionModule::Kind::ClockMode, v), v));
  return menu;
}

MenuItem parameterTree(int32_t kind, int32_t highest) {
  MenuItem menu = root();
  // A highest above 255 is cut to 255; a negative one gives no leaves.
  const int32_t last = std::min<int32_t>(highest, 255);
  for (int32_t v = 0; v <= last; ++v) {
    std::string text = CaptionModule::SndValDes(kind, v);
    // A skipped value leaves a gap, but the remaining leaves keep their own values as tags.
    if (text == CaptionModule::OutOfListMarker) continue;
    menu.children.push_back(leaf(std::move(text), v));
  }
  return menu;
}

std::optional<MenuItem> treeForKind(int32_t kind, int32_t highest) {
  namespace K = CaptionModule::Kind;
  switch (kind) {
    // Flag 0 and Destination take the same branch in destinationTree.
    case K::Destination: return destinationTree(0);
    case K::DestinationSeq2DK:
    case K::DestinationSeq4DK:
    case K::DestinationKB:
    case K::DestinationSeq2KB:
    case K::DestinationSeq4KB: return destinationTree(kind);
    case K::ParameterName: return assignTree();
    case K::ClockMode: return clockTree();
    case K::PushNote: return std::nullopt;
    default: return parameterTree(kind, highest);
  }
}

namespace {
void collect(const MenuItem& item, std::vector<int32_t>& tags) {
  for (const MenuItem& child : item.children) {
    if (child.submenu)
      collect(child, tags);
    else
      tags.push_back(child.tag);
  }
}
}  // namespace

std::vector<int32_t> leafTags(const MenuItem& root) {
  std::vector<int32_t> tags;
  collect(root, tags);
  return tags;
}

size_t leafCount(const MenuItem& root) { return leafTags(root).size(); }

// Searches one level only: the first submenu with that title among root's direct children, then a
// leaf among that submenu's direct children. The result points into root and lasts only while root
// is unchanged.
const MenuItem* findLeaf(const MenuItem& root, const std::string& submenu, const std::string& text) {
  const MenuItem* parent = &root;
  if (!submenu.empty()) {
    auto it = std::find_if(root.children.begin(), root.children.end(),
                           [&](const MenuItem& c) { return c.submenu && c.text == submenu; });
    if (it == root.children.end()) return nullptr;
    parent = &*it;
  }
  for (const MenuItem& child : parent->children)
    if (!child.submenu && child.text == text) return &child;
  return nullptr;
}

}  // namespace ValueMenus
