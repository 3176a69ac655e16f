/*
 * Maps panel sections 1..10 to fixed rows of a constant table. Each row holds a display rectangle
 * and a separate hit rectangle that is exclusive on every side. Sections outside 1..10 give empty
 * results.
 */
#include "editor/section/panel_section.h"

#include <array>

#include "core/state/module_new.h"

namespace PanelSection {
namespace {

struct Row {
  const char* title;
  int left, top, width, height;
  Bounds hit;
};

// Section 1's hit area stops one row short of its display rectangle, so the
// row at y = 156 picks nothing, like the gap above "LOW PASS FILTER".
constexpr std::array<Row, 10> kSections{{
    {"OSCILLATORS", 13, 1, 652, 156, {13, 1, 665, 156}},
    {"LOW PASS FILTER", 13, 164, 564, 156, {13, 164, 577, 320}},
    {"AMP", 13, 327, 564, 156, {13, 327, 577, 483}},
    {"ENVELOPE 3", 13, 490, 564, 156, {13, 490, 577, 646}},
    {"MODULATORS", 587, 164, 202, 319, {587, 164, 789, 483}},
    {"LFO", 587, 490, 551, 156, {587, 490, 1138, 646}},
    {"CONTROLS", 798, 164, 202, 319, {798, 164, 1000, 483}},
    {"SEQUENCER", 670, 1, 467, 156, {670, 1, 1137, 157}},
    {"PUSH IT", 1008, 164, 130, 142, {1008, 164, 1138, 306}},
    {"", 1008, 317, 130, 166, {1008, 317, 1138, 483}},
}};

// Section 1 maps to kSections[0] and section 10 to kSections[9]. Anything else gives nullptr,
// which the callers turn into an empty rectangle or bounds.
const Row* rowOf(int section) {
  if (section < First || section > Last) return nullptr;
  return &kSections[static_cast<size_t>(section - First)];
}

}  // namespace

QRect displayRect(int section) {
  const Row* r = rowOf(section);
  return r ? QRect(r->left, r->top, r->width, r->height) : QRect();
}

Bounds hitBounds(int section) {
  const Row* r = rowOf(section);
  return r ? r->hit : Bounds{0, 0, 0, 0};
}

// Scans in section order and returns the first hit. For example, (20, 10) lies in section 1
// because 13 < 20 < 665 and 1 < 10 < 156. A point on an edge, such as x = 13, picks nothing.
int sectionAt(int x, int y) {
  for (int s = First; s <= Last; ++s)
    if (hitBounds(s).contains(x, y)) return s;
  return -1;
}

QString title(int section, int model) {
  // Section 10's table title is empty, so its title comes from the model instead.
  if (section == Last) {
    if (model == ModuleNew::DesktopModel) return QStringLiteral("ASSIGN");
    if (model == ModuleNew::KeyboardModel) return QStringLiteral("UNISON");
    return QString();
  }
  const Row* r = rowOf(section);
  return r ? QString::fromLatin1(r->title) : QString();
}

}  // namespace PanelSection
