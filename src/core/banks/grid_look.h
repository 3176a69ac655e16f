#pragma once

#include <array>
#include <cstdint>

// Colours of a bank grid, as 0xRRGGBB: one background for every cell (the
// selected row's too), the text of the selected row, and the text of each
// column on the other rows.
struct GridLook {
  uint32_t background;
  uint32_t selectedText;
  std::array<uint32_t, 3> columnText;

  constexpr uint32_t textColour(int column, bool selected) const {
    if (selected) return selectedText;
    return column >= 0 && column < 3 ? columnText[static_cast<size_t>(column)] : columnText[0];
  }
};

// The program banks window's three grids: label, name, category.
inline constexpr GridLook BankGridLook{0x0D1317, 0x000000, {0xD8CA18, 0x00FFFF, 0x34A8ED}};
// The write dialog's slot list: one text colour for every column.
inline constexpr GridLook WriteListLook{0x401D0D, 0x000000, {0x00FFFF, 0x00FFFF, 0x00FFFF}};
// The bank manager's library list: light orange on black.
inline constexpr GridLook LibraryListLook{0x000000, 0x000000, {0xFFCC66, 0xFFCC66, 0xFFCC66}};
