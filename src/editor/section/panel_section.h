#pragma once

#include <QRect>
#include <QString>

// The ten sections of the program panel, numbered 1..10, in design
// coordinates of the 1150 x 670 panel. The display rectangle is what the
// section window shows; a point selects a section when it lies strictly
// inside its hit rectangle.
namespace PanelSection {

inline constexpr int First = 1;
inline constexpr int Last = 10;

struct Bounds {
  int left, top, right, bottom;  // exclusive on every side
  bool contains(int x, int y) const { return left < x && x < right && top < y && y < bottom; }
};

// The display rectangle of a section; an empty rectangle outside 1..10.
QRect displayRect(int section);
// The hit rectangle of a section; one that holds no point outside 1..10.
Bounds hitBounds(int section);
// The first section whose hit rectangle holds the design point, or -1.
int sectionAt(int x, int y);
// The section window's title; section 10 by the model ("" for an unknown one).
QString title(int section, int model);

}  // namespace PanelSection
