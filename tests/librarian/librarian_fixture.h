#pragma once

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "banks/banks_fixture.h"
#include "banks/msg_tr.h"
#include "base/mesq.h"
#include "core/banks/bank_texts.h"
#include "core/library/library_store.h"
#include "core/state/drag_marker.h"
#include "core/state/prog_lib_module.h"
#include "librarian/librarian_wiring.h"
#include "librarian/library_display.h"
#include "librarian/mbank.h"
#include "librarian/mbank_controls.h"

// The bank manager open on bank A as start-up wires it, the factory banks in
// the bank table, an empty library and the emulated instrument behind the
// loopback backend.
class LibrarianTest : public BanksTest {
 protected:
  void SetUp() override {
    BanksTest::SetUp();
    LibrarianWiring::install();
    w = MBANK::shared();
    w->Event_Activate();
    QApplication::processEvents();
    clearSent();
  }

  void TearDown() override {
    // a question left open by a failed test must not hang the next one
    if (MesQ* box = MesQ::current()) box->cmdOK_Action(0);
    BanksTest::TearDown();
  }

  // A whole program with this name and category byte.
  static ProgramRef named(const std::string& name, int category = 0) {
    auto p = newProgram();
    p->INITIALIZE();
    p->SetName(name);
    p->SetCat(category);
    return p;
  }
  static std::string trimmedName(const ProgramRef& p) { return p ? BankTexts::trimmed(p->Name()) : "<none>"; }

  // Fills a category with programs named <prefix>0, <prefix>1, ...
  static void fill(int category, int count, const std::string& prefix = "P") {
    for (int i = 0; i < count; ++i) PROG_Lib_Module::AddPresetToLibLg(*named(prefix + std::to_string(i)), category);
  }
  static std::vector<std::string> namesIn(int category) {
    std::vector<std::string> names;
    for (int i = 0; i < PROG_Lib_Module::LIB_SIZE(category); ++i)
      names.push_back(trimmedName(PROG_Lib_Module::entry(category, i)));
    return names;
  }
  std::vector<std::string> libraryRowNames() const {
    std::vector<std::string> names;
    for (int r = 0; r < w->LbGrid->rowCount(); ++r)
      names.push_back(BankTexts::trimmed(w->LbGrid->rows().row(r)->name.toStdString()));
    return names;
  }
  QString countText(int k) const { return w->CatNu[static_cast<size_t>(k)]->text(); }

  // Selects exactly these rows, as the user's clicks would (the lists' change
  // handlers run).
  static void select(BankGrid* grid, const std::vector<int>& rows) {
    grid->clearSelection();
    for (int r : rows)
      grid->selectionModel()->select(grid->rows().index(r, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The same without playing the program (no request, so no answering dump
  // replaces the slot while a test looks at it).
  static void selectQuietly(BankGrid* grid, const std::vector<int>& rows) {
    Declarations::GonotGuard quiet;
    select(grid, rows);
  }

  // Puts programs into the drag buffer as a drag from elsewhere would.
  static void carry(const std::vector<ProgramRef>& programs) {
    Program_Module::drag_prg_count = 0;
    for (const ProgramRef& p : programs) Program_Module::DragProgram(p);
  }
  static QString marker(std::string_view m) { return QString::fromLatin1(m.data(), static_cast<qsizetype>(m.size())); }

  // Answers the next question box with `answer` (0 Cancel, 1 OK, 2 NO) and
  // keeps its text; a box left open is cancelled after a while.
  void answerNextQuestion(int answer) {
    asked.clear();
    QTimer::singleShot(0, [this, answer] {
      if (MesQ* box = MesQ::current()) {
        asked = box->Label->text().toStdString();
        box->cmdOK_Action(answer);
      }
    });
    QTimer::singleShot(5000, [] {
      if (MesQ* box = MesQ::current()) box->cmdOK_Action(0);
    });
  }

  std::vector<Bytes> programDumps() {
    std::vector<Bytes> dumps;
    for (const Bytes& m : dumpsSent())
      if (m.size() == 300) dumps.push_back(m);
    return dumps;
  }
  std::vector<Bytes> editDumps() {
    std::vector<Bytes> dumps;
    for (const Bytes& m : dumpsSent())
      if (m.size() == 298) dumps.push_back(m);
    return dumps;
  }

  MBANK* w = nullptr;
  std::string asked;
};
