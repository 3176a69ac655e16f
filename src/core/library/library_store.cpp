/*
 * Keeps the library: LIB_PRG holds one list of program references per category row, filled by
 * copying whole programs or raw records and emptied by index, by category or all at once. When
 * adding, a category outside 0..CategoryCount-1 is filed under 0, while reads and deletes through
 * row() accept any index below CategoryRows and treat every other index as empty. Adding to a
 * category that already holds CategoryCapacity programs is refused, and addAll and notAddedMessage
 * report how many were refused.
 */
#include "core/library/library_store.h"

#include <algorithm>
#include <cstdio>

#include "core/banks/bank_texts.h"

namespace PROG_Lib_Module {

namespace {

bool inStore(int category) { return category >= 0 && category < CategoryRows; }

std::vector<ProgramRef>* row(int category) {
  return inStore(category) ? &LIB_PRG[static_cast<size_t>(category)] : nullptr;
}

}  // namespace

int filedCategory(int category) { return category >= 0 && category < CategoryCount ? category : 0; }

int LIB_SIZE(int category) {
  const auto* r = row(category);
  return r ? static_cast<int>(r->size()) : 0;
}

ProgramRef entry(int category, int index) {
  const auto* r = row(category);
  if (!r || index < 0 || index >= static_cast<int>(r->size())) return nullptr;
  return (*r)[static_cast<size_t>(index)];
}

Added AddPresetToLibLg(const Doruz_program& program, int category) {
  if (!program.isComplete()) return Added::NotWhole;
  const int c = filedCategory(category);
  auto& programs = LIB_PRG[static_cast<size_t>(c)];
  if (static_cast<int>(programs.size()) >= CategoryCapacity) return Added::Full;
  // The stored program is a new copy whose category is overwritten with the filed one, so the
  // caller's program stays as it was.
  auto copy = newProgram();
  copy->CopyFrom(program);
  copy->SetCat(c);
  programs.push_back(std::move(copy));
  return Added::Yes;
}

Added addRecord(std::span<const uint8_t> record) {
  if (record.size() != Doruz_program::ProgramDataSize) return Added::NotWhole;
  // The record's own category byte chooses the row; a byte outside the range is filed under 0, and
  // the stored copy's byte is rewritten to match.
  const int c = filedCategory(record[Doruz_program::CategoryPos]);
  auto& programs = LIB_PRG[static_cast<size_t>(c)];
  if (static_cast<int>(programs.size()) >= CategoryCapacity) return Added::Full;
  Bytes data(record.begin(), record.end());
  data[Doruz_program::CategoryPos] = static_cast<uint8_t>(c);
  auto program = newProgram();
  program->SetData(data);
  programs.push_back(std::move(program));
  return Added::Yes;
}

void AddTally::count(Added result) {
  if (result == Added::Yes) ++added;
  // Added::NotWhole is counted in neither field.
  if (result == Added::Full) ++refused;
}

AddTally addAll(const std::vector<ProgramRef>& programs, int category) {
  AddTally tally;
  for (const ProgramRef& p : programs)
    if (p) tally.count(AddPresetToLibLg(*p, category));
  return tally;
}

bool Libra_DeleteItemS(int index, int category) {
  auto* r = row(category);
  if (!r || index < 0 || index >= static_cast<int>(r->size())) return false;
  r->erase(r->begin() + index);
  return true;
}

int deleteItems(std::vector<int> indexes, int category) {
  // from the highest index down, so each removal still hits the program its
  // index named before anything moved
  std::sort(indexes.begin(), indexes.end(), std::greater<>());
  // Duplicates are dropped so one index cannot remove two programs; for example {2, 5, 2} becomes
  // {5, 2}.
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  int removed = 0;
  for (int i : indexes)
    if (Libra_DeleteItemS(i, category)) ++removed;
  return removed;
}

void clearCategory(int category) {
  if (auto* r = row(category)) r->clear();
}

void clearAll() {
  for (auto& r : LIB_PRG) r.clear();
}

bool holdsAnything() {
  for (int c = 0; c < CategoryCount; ++c)
    if (LIB_SIZE(c) > 0) return true;
  return false;
}

std::string countLabel(int category) {
  const int n = LIB_SIZE(category);
  return n == 0 ? "-" : "(" + std::to_string(n) + ")";
}

std::string rowNumber(int index) {
  char text[16];
  // Shows the zero-based index as one-based with at least three digits: index 0 gives "001", and
  // index 999 gives "1000".
  std::snprintf(text, sizeof text, "%03d", index + 1);
  return text;
}

std::string notAddedMessage(int refused, int category) {
  const int c = filedCategory(category);
  const std::string name = BankTexts::trimmed(BankTexts::shownName(CatLabel[static_cast<size_t>(c)]));
  const std::string programs = refused == 1 ? "1 program was" : std::to_string(refused) + " programs were";
  return "The category \"" + name + "\" is full: it holds " + std::to_string(CategoryCapacity) + " programs. " +
         programs + " not added.";
}

}  // namespace PROG_Lib_Module
