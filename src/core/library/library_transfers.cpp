/*
 * Copies bank programs into a library category and moves programs between categories, sending each
 * add through PROG_Lib_Module so its whole-record and capacity rules apply, and tallies the
 * results; it also builds the slot list and the question texts for writing programs into a bank.
 */
#include "core/library/library_transfers.h"

#include <algorithm>
#include <cstdio>

#include "core/banks/bank_texts.h"
#include "core/state/declaration_module.h"

namespace L = PROG_Lib_Module;

namespace LibraryTransfers {

L::AddTally bankToLibrary(int bank, const std::vector<int>& slots, int category) {
  L::AddTally tally;
  // A bank outside the table gives an empty tally; slots outside the bank and empty slots are
  // skipped and not counted.
  if (bank < 0 || bank >= BankTexts::BankCount) return tally;
  const auto& programs = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)];
  for (int s : slots)
    if (s >= 0 && s < BankTexts::SlotCount)
      if (const ProgramRef& p = programs[static_cast<size_t>(s)]) tally.count(L::AddPresetToLibLg(*p, category));
  return tally;
}

L::AddTally moveToCategory(int from, const std::vector<int>& indexes, int to) {
  L::AddTally tally;
  // Numbers that file under the same category count as one category, so nothing moves.
  if (L::filedCategory(from) == L::filedCategory(to)) return tally;
  std::vector<int> ordered = indexes;
  // Sorting and removing repeats makes each index move once, in library order.
  std::sort(ordered.begin(), ordered.end());
  ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
  std::vector<int> arrived;
  for (int i : ordered) {
    const ProgramRef p = L::entry(from, i);
    if (!p) continue;
    const L::Added result = L::AddPresetToLibLg(*p, to);
    tally.count(result);
    if (result == L::Added::Yes) arrived.push_back(i);
  }
  // Removal waits until every add is done, so the indexes read from `from` stay valid; because the
  // categories differ, appending to `to` never shifts them. Refused programs are not in `arrived`,
  // so they stay where they were.
  L::deleteItems(arrived, from);
  return tally;
}

std::vector<int> consecutiveSlots(int first, int n) {
  std::vector<int> slots;
  for (int s = std::max(first, 0); s < first + n && s < BankTexts::SlotCount; ++s) slots.push_back(s);
  return slots;
}

std::string writeQuestion(int bank, int first, int n, const std::string& nl) {
  const int last = std::min(first + n - 1, BankTexts::SlotCount - 1);
  const std::string firstLabel = BankTexts::ProgramSlotLabel(bank, first);
  if (n <= 1) return "Write/Replace Program: " + nl + firstLabel + nl + " in the Bank?";
  return "Write/Replace Programs: " + nl + firstLabel + "..." + BankTexts::ProgramSlotLabel(bank, last) + nl +
         " in the Bank?";
}

std::string dropQuestion(int first, int n, const std::string& nl) {
  // `last` is the 1-based number of the final slot: first 4 with n 3 gives "05 to 07".
  const int last = std::min(first + n, BankTexts::SlotCount);
  char middle[32];
  std::snprintf(middle, sizeof middle, "%02d to %02d", first + 1, last);
  return "Write/Replace Programs: " + nl + middle + nl + " in the Bank?";
}

}  // namespace LibraryTransfers
