/*
 * Wraps library store operations so each one updates the bank manager. showChange is the common
 * path: it redraws the list when the changed category is the current one, otherwise it rewrites
 * only that category's count, and it reports refused adds once. Adds, deletes, clears and moves
 * all end in it. Libra_NewLibrary asks about saving before clearing both the store and the list.
 */
#include "librarian/library_display.h"

#include <QString>

#include "banks/file_links.h"
#include "base/mesq.h"
#include "base/problem_report.h"
#include "core/state/declaration_module.h"
#include "librarian/mbank.h"

namespace PROG_Lib_Module {

void Libra_DisplayCat(int category) { MBANK::shared()->displayCategory(filedCategory(category)); }

void Libra_DispNumsInCat() { MBANK::shared()->writeAllCounts(); }

void showChange(int category, const AddTally& tally) {
  const int c = filedCategory(category);
  if (c == Cur_Cat)
    Libra_DisplayCat(c);
  else
    MBANK::shared()->writeCount(c);
  if (tally.refused > 0) ProblemReport::show(notAddedMessage(tally.refused, c));
}

void showMove(int from, int to, const AddTally& tally) {
  // showChange gets no tally here, so the refusal is reported only once, below, naming the
  // destination; the destination is shown before the source.
  showChange(to);
  showChange(from);
  if (tally.refused > 0) ProblemReport::show(notAddedMessage(tally.refused, to));
}

AddTally addToCategory(const std::vector<ProgramRef>& programs, int category) {
  const AddTally tally = addAll(programs, category);
  showChange(category, tally);
  return tally;
}

void Libra_AddItem(const Doruz_program& program, int category) {
  AddTally tally;
  tally.count(AddPresetToLibLg(program, category));
  // A result that counts neither added nor refused changes nothing, so no redraw happens.
  if (tally.added == 0 && tally.refused == 0) return;  // not a whole program: nothing to show
  showChange(category, tally);
}

void Libra_AddCurrent() {
  if (Declaration_Module::EVL_EDIT) Libra_AddItem(*Declaration_Module::EVL_EDIT, Cur_Cat);
}

void Libra_DeleteItem(int index, int category) {
  // False means nothing was removed, so nothing is redrawn.
  if (!Libra_DeleteItemS(index, category)) return;
  showChange(category);
}

void Libra_ClearCat(int category) {
  clearCategory(category);
  showChange(category);
}

bool Libra_CheckYes() {
  // When the library is empty, Libra_NewLibrary skips the question and clears at once.
  if (holdsAnything()) return true;
  ProblemReport::show("Nothing in the Library!");
  return false;
}

void Libra_NewLibrary() {
  if (Libra_CheckYes()) {
    QuestionBox::MOKBox(QStringLiteral("Would you like to save changes to the library?"));
    // OKSelect holds the answer to MOKBox: 0 cancels everything, 1 saves first, and any other
    // answer clears without saving.
    const int answer = Declaration_Module::OKSelect;
    if (answer == 0) return;
    if (answer == 1) {
      // the library is cleared only once it is safe in a file
      auto& save = FileLinks::hooks().F_SAVE;
      if (!save || !save(9, "", 0, {})) return;
    }
  }
  clearAll();
  MBANK::shared()->emptyLibraryList();
}

}  // namespace PROG_Lib_Module
