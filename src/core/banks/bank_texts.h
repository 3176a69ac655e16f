#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts the bank windows and dialogs show for bank slots, program names
// and categories, and how a chosen menu text is read back.
namespace BankTexts {

inline constexpr int BankCount = 3;
inline constexpr int SlotCount = 128;

// "A001" .. "C128": the bank letter and the 1-based slot in three digits.
// A bank or slot outside the banks gives "".
std::string ProgramSlotLabel(int bank, int slot);
// The slot number alone, "001" .. "128".
std::string slotDigits(int slot);

// A name as lists and exports show it: every control byte (below 0x20 and
// 0x7F) becomes a blank, so a stray line break cannot cut a line in two.
// Nothing else changes: a stored name of 16 bytes stays 16 bytes.
std::string shownName(std::string_view name);
// Leading and trailing blanks removed (the menus' form of a name).
std::string trimmed(std::string_view text);

// The program banks window's contextual menu for a slot, in order; "-" is a
// separator. The names are shown trimmed; with no program on the clipboard the
// paste item reads "Paste Program".
std::vector<std::string> slotMenuItems(std::string_view slotName, const std::optional<std::string>& clipboardName);
// The program-list action an item of that menu stands for, told by its first
// character: C copy (1), P paste (4), I initialise (7), R rename (9),
// S save (5), L load (6); 0 for anything else.
int slotMenuAction(std::string_view itemText);

// The category menu: "0 <name of category 0>" .. "23 <name of 23>".
std::vector<std::string> categoryMenuItems();
// The category number an item of that menu names: its first two bytes read
// as a decimal number ("7 Keys" gives 7, "17 Pads" 17); -1 when they hold none.
int categoryOfItem(std::string_view itemText);

}  // namespace BankTexts
