#pragma once

#include <cstdint>

class QAbstractItemView;

// The colours every program list shares: its own background (0xRRGGBB)
// behind every row, and the selected row on a pale blue highlight with its
// own text colour, whether or not the window is active.
void applyListPalette(QAbstractItemView& view, uint32_t background, uint32_t selectedText);
