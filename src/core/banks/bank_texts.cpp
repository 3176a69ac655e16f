/*
 * Builds the slot labels, shown names and menu texts of the bank windows, and reads a chosen menu
 * item back into an action or category number. slotMenuItems and slotMenuAction belong together:
 * slotMenuAction reads the first letter of each item that slotMenuItems writes.
 */
#include "core/banks/bank_texts.h"

#include "core/state/prog_lib_module.h"

namespace BankTexts {

std::string slotDigits(int slot) {
  if (slot < 0 || slot >= SlotCount) return "";
  // Slot 44 gives n 45 and the digits 0, 4, 5, so "045".
  const int n = slot + 1;
  return {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

std::string ProgramSlotLabel(int bank, int slot) {
  if (bank < 0 || bank >= BankCount || slot < 0 || slot >= SlotCount) return "";
  return static_cast<char>('A' + bank) + slotDigits(slot);
}

std::string shownName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  return out;
}

std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Only the space byte counts as blank, and a name made only of spaces gives "".
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> slotMenuItems(std::string_view slotName, const std::optional<std::string>& clipboardName) {
  const std::string name = trimmed(shownName(slotName));
  // The items begin with C, P, R, S, L and I, the letters slotMenuAction reads back. The
  // separators begin with '-' and read as 0.
  return {"Copy " + name,
          clipboardName ? "Paste " + trimmed(shownName(*clipboardName)) : std::string("Paste Program"),
          "Rename " + name,
          "-",
          "Save " + name,
          "Load Program",
          "-",
          "Initialize "};
}

int slotMenuAction(std::string_view itemText) {
  if (itemText.empty()) return 0;
  switch (itemText.front()) {
    case 'C': return 1;
    case 'P': return 4;
    case 'I': return 7;
    case 'R': return 9;
    case 'S': return 5;
    case 'L': return 6;
    default: return 0;
  }
}

std::vector<std::string> categoryMenuItems() {
  std::vector<std::string> items;
  for (int i = 0; i < PROG_Lib_Module::CategoryCount; ++i)
    items.push_back(std::to_string(i) + " " + shownName(PROG_Lib_Module::CatLabel[static_cast<size_t>(i)]));
  return items;
}

int categoryOfItem(std::string_view itemText) {
  // -1 marks that no digit was read, so "0 Init" still gives 0. Only two bytes are read, so "123"
  // gives 12.
  int value = -1;
  for (char c : itemText.substr(0, 2)) {
    if (c < '0' || c > '9') break;
    value = (value < 0 ? 0 : value * 10) + (c - '0');
  }
  return value;
}

}  // namespace BankTexts
