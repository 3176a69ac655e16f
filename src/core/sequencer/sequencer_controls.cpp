/*
 * Picks the control table for a model and maps points and track numbers to the detached track
 * view.
 */
#include "core/sequencer/sequencer_controls.h"

#include <cstddef>

#include "core/state/module_new.h"

namespace SequencerControls {

const Table* rowsFor(int model) {
  // Any other model, including 0 before one is chosen, gives nullptr, which callers must test.
  if (model == ModuleNew::DesktopModel) return &DesktopRows;
  if (model == ModuleNew::KeyboardModel) return &KeyboardRows;
  return nullptr;
}

namespace {
struct Area {
  int x0, x1, y0, y1;  // open intervals
};
// Track 1's row reaches over the tempo, clock and trigger controls beside it.
constexpr std::array<Area, 4> FlashAreas{{{7, 809, 1, 155}, {7, 619, 166, 321}, {7, 619, 331, 486}, {7, 619, 496, 651}}};

constexpr std::array<FlashView, 4> FlashViews{{
    {"SEQUENCER 1", -7, -1, 802, 165},
    {"SEQUENCER 2", -7, -166, 612, 165},
    {"SEQUENCER 3", -7, -331, 612, 165},
    {"SEQUENCER 4", -7, -496, 612, 165},
}};
}  // namespace

int flashTrackAt(int xd, int yd) {
  for (std::size_t i = 0; i < FlashAreas.size(); ++i) {
    const Area& a = FlashAreas[i];
    // Areas are tested in order with strict bounds, so (300, 160) falls in the gap between rows 1
    // and 2 and gives -1, as does any point on an edge.
    if (a.x0 < xd && xd < a.x1 && a.y0 < yd && yd < a.y1) return static_cast<int>(i) + 1;
  }
  return -1;
}

const FlashView* flashView(int track) {
  if (track < 1 || track > 4) return nullptr;
  // Track n maps to entry n - 1; 0 or 5 give nullptr.
  return &FlashViews[static_cast<std::size_t>(track - 1)];
}

}  // namespace SequencerControls
