/*
 * Tests of the genetics window as a whole: its first opening, its menu bar, and the rule that a
 * pass needs both parents. They also check that a pass lists exactly what Breeding::breed makes
 * from the shown parents, the exclusion flags and the limits, and that group boxes, grid rows and
 * clicks share the ExcFPar flags. Window fields and Declaration_Module are read directly.
 */
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolButton>
#include <QWindow>
#include <memory>
#include <random>

#include "banks/bank_grid.h"
#include "banks/mod_pop.h"
#include "core/state/program_state.h"
#include "core/tools/breeding.h"
#include "editor/editor_actions.h"
#include "midi/midi_app_timers.h"
#include "tools/exclusion_grid.h"
#include "tools/menu_gen.h"
#include "tools/offspring_list.h"
#include "tools/snd_mut.h"
#include "genetics_fixture.h"

namespace {

namespace D = Declaration_Module;
using EditorActions::Action;

TEST_F(GeneticsTest, FirstOpeningShowsBankAWithNothingChosen) {
  // Win_GENE is 0 until the window first opens and 1 after.
  EXPECT_EQ(D::Win_GENE, 0);
  SndMut* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Program Genetics");
  EXPECT_EQ(D::Win_GENE, 1);
  EXPECT_EQ(w->MBSelect->text(), "Mommy: Bank A");
  EXPECT_EQ(w->DBSelect->text(), "Daddy: Bank A");
  for (BankGrid* list : w->PrList) {
    ASSERT_EQ(list->rowCount(), 128);
    EXPECT_EQ(list->rows().row(0)->label, "A001");
    EXPECT_EQ(list->rows().row(127)->label, "A128");
    EXPECT_EQ(list->rows().row(4)->name, "Parent A005     ");
    EXPECT_EQ(list->selectedRow(), -1);
  }
  EXPECT_EQ(w->Kids->rowCount(), 0);
  EXPECT_EQ(w->TopList->rowCount(), 0);
  // Both empty lists stand at 18, the height of their heading alone.
  EXPECT_EQ(w->Kids->height(), 18);
  EXPECT_EQ(w->TopList->height(), 18);
  EXPECT_FALSE(w->BevelButton3->isVisible());
  EXPECT_TRUE(w->AutoA->isChecked());
  // There is one grid row per program byte. Row 17 is labelled "017", so grid labels count from 0,
  // unlike the kids' "001".
  ASSERT_EQ(w->PPGrid->rowCount(), 200);
  EXPECT_EQ(w->PPGrid->rows().index(17, 0).data().toString(), "017");
  EXPECT_EQ(w->PPGrid->rows().index(17, 2).data().toString(), "Mix");
  EXPECT_EQ(w->PPGrid->rows().index(184, 2).data().toString(), "Name Character 1");
  EXPECT_EQ(w->EXCL[0]->text(), "OSC 1-2");
  EXPECT_EQ(w->EXCL[12]->text(), "PARAM KNOBS");
  EXPECT_EQ(w->EXCL[18]->text(), "PROGRAM NAME");
  EXPECT_TRUE(dumpsSent().empty());
}

TEST_F(GeneticsTest, MenuBarItemsAndTheirCommands) {
  SndMut* w = open();
  struct Item {
    const char* name;
    const char* text;
    const char* keys;
  };
  const std::vector<Item> items = {
      {"FileVadovezBankManagerLibrarian", "Doruz Bank Manager/Librarian", "Ctrl+L"},
      {"FilePhantomProgramBanks", "Phantom Program Banks", "Ctrl+Shift+L"},
      {"FileQuit", "Close", "Ctrl+W"},
      {"EditClearToKids", "Clear Top Offspring", ""},
  };
  QList<QAction*> all = w->menuBarGen()->items();
  // The menu bar has exactly these items, in this order.
  ASSERT_EQ(all.size(), static_cast<qsizetype>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(all[static_cast<qsizetype>(i)]->objectName(), items[i].name);
    EXPECT_EQ(all[static_cast<qsizetype>(i)]->text(), items[i].text);
    EXPECT_EQ(all[static_cast<qsizetype>(i)]->shortcut().toString(), items[i].keys);
  }
  EXPECT_EQ(w->menuBarGen()->menu("FileMenu")->title(), "&File");
  EXPECT_EQ(w->menuBarGen()->menu("EditMenu")->title(), "Edit");

  // the bank manager and phantom banks are other windows: disabled until they exist
  w->updateMenuEnabling();
  // Before its action is installed, the bank manager item is disabled.
  EXPECT_FALSE(w->menuBarGen()->item("FileVadovezBankManagerLibrarian")->isEnabled());
  std::vector<int> opened;
  // The numbers only record which action ran.
  EditorActions::install(Action::BankManager, [&](int) { opened.push_back(501); });
  EditorActions::install(Action::PhantomBanks, [&](int) { opened.push_back(508); });
  w->updateMenuEnabling();
  w->menuBarGen()->item("FileVadovezBankManagerLibrarian")->trigger();
  w->menuBarGen()->item("FilePhantomProgramBanks")->trigger();
  EXPECT_EQ(opened, (std::vector<int>{501, 508}));

  w->menuBarGen()->item("FileQuit")->trigger();
  // Close hides the window but leaves Win_GENE at 1.
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(D::Win_GENE, 1);
}

TEST_F(GeneticsTest, BreedingNeedsBothParents) {
  SndMut* w = open();
  w->AutoA->setChecked(false);
  clickParent(w, 0, 2);
  w->GenR[0]->click();
  // Only the mother is chosen, so the pass reports one problem and breeds nothing.
  EXPECT_EQ(problems, (std::vector<std::string>{"Please select Parent 1 and 2!"}));
  EXPECT_EQ(w->Kids->rowCount(), 0);
  // No kid exists before a successful pass.
  EXPECT_EQ(D::MW_Kid[0], nullptr);
  // These bytes are flagged before any group box or row was ticked.
  for (int p : {100, 101, 117, 118, 119}) EXPECT_TRUE(w->ExcFPar[static_cast<size_t>(p)]) << p;

  // a new bank in a parent menu empties that list's choice
  clickParent(w, 1, 4);
  w->GenR[0]->click();
  ASSERT_EQ(w->Kids->rowCount(), 128);
  const ProgramRef firstKid = D::MW_Kid[0];
  // Switching the father list to bank B clears its choice, so the next pass is refused again.
  w->DBSelect_Action(1);
  EXPECT_EQ(w->DBSelect->text(), "DADDY: Bank B");
  EXPECT_EQ(w->PrList[1]->rows().row(0)->label, "B001");
  w->GenR[0]->click();
  EXPECT_EQ(problems.size(), 2u);
  // The kids of the earlier pass are kept.
  EXPECT_EQ(D::MW_Kid[0], firstKid);
}

// The window hands the pass the parents it shows, its flags and the limits,
// and lists what the pass made; nothing is sent while breeding.
TEST_F(GeneticsTest, PassFillsTheKidsFromTheChosenParents) {
  SndMut* w = open();
  w->AutoA->setChecked(false);
  // Puts the mother list on bank index 2, shown as Bank C.
  w->MBSelect_Action(2);
  EXPECT_EQ(w->MBSelect->text(), "MOMMY: Bank C");
  clickParent(w, 0, 9);
  clickParent(w, 1, 70);
  EXPECT_EQ(w->GemBankM, 2);
  EXPECT_EQ(w->GemProgM, 9);
  EXPECT_EQ(w->GemProgD, 70);
  w->EXCL[1]->click();  // "FILTER ENVELOPE"
  forgetSent();
  // Each pass is checked against a fresh generator seeded with Seed, so every pass starts from
  // that seed.
  for (Breeding::Mode mode : {Breeding::Mode::Mix, Breeding::Mode::Morph, Breeding::Mode::Random}) {
    w->GenR[static_cast<size_t>(mode)]->click();
    auto expected = std::make_unique<Breeding::Kids>();
    std::mt19937 random(Seed);
    // The father list stays on bank A, so his program is slot(0, 70).
    ASSERT_TRUE(Breeding::breed(mode, *SoundDesign::bytesOf(slot(2, 9).get()), *SoundDesign::bytesOf(slot(0, 70).get()),
                                w->ExcFPar, D::sp_min, D::sp_max, random, *expected));
    for (int k = 0; k < 128; ++k) {
      ASSERT_NE(D::MW_Kid[static_cast<size_t>(k)], nullptr);
      ASSERT_EQ(D::MW_Kid[static_cast<size_t>(k)]->GetData(),
                Bytes((*expected)[static_cast<size_t>(k)].begin(), (*expected)[static_cast<size_t>(k)].end()));
    }
    EXPECT_EQ(D::MW_Kid[5]->byte(20), slot(2, 9)->byte(20)) << "an excluded group keeps the mother's bytes";
  }
  ASSERT_EQ(w->Kids->rowCount(), 128);
  EXPECT_EQ(column(w->Kids, 0).front(), "001");
  EXPECT_EQ(column(w->Kids, 0).back(), "128");
  EXPECT_EQ(column(w->Kids, 1)[3], QString::fromStdString(D::MW_Kid[3]->Name()));
  // With kids listed, the list takes its full height and the add button appears.
  EXPECT_EQ(w->Kids->height(), SndMut::FullListHeight);
  EXPECT_TRUE(w->BevelButton3->isVisible());
  EXPECT_TRUE(dumpsSent().empty());
  EXPECT_EQ(slot(2, 9)->Name(), "Parent C010     ") << "the parents stay as they were";
}

TEST_F(GeneticsTest, GroupBoxesFollowTheModel) {
  struct Case {
    int model;
    int box;
    const char* caption;
    int first, last;
  };
  // The same box index covers different bytes for each model: box 10 is bytes 95 to 100 on the
  // desktop model and 101 to 106 on the keyboard model.
  for (const Case& c : {Case{ModuleNew::DesktopModel, 10, "CLOCK/TEMPO", 95, 100},
                        Case{ModuleNew::KeyboardModel, 10, "CLOCK/TEMPO", 101, 106},
                        Case{ModuleNew::DesktopModel, 12, "PARAM KNOBS", 105, 108},
                        Case{ModuleNew::KeyboardModel, 12, "UNISON", 93, 95}}) {
    // All cases run in one test, so the state is reset and the model set before each opening.
    ProgramState::resetAll();
    useModel(c.model);
    SndMut* w = open();
    EXPECT_EQ(w->EXCL[static_cast<size_t>(c.box)]->text(), c.caption);
    w->EXCL[static_cast<size_t>(c.box)]->click();
    // Every one of the 200 bytes is checked: exactly the box's range is flagged and marked in the
    // grid.
    for (int i = 0; i < 200; ++i) {
      const bool in = i >= c.first && i <= c.last;
      ASSERT_EQ(w->ExcFPar[static_cast<size_t>(i)], in) << c.caption << " byte " << i;
      ASSERT_EQ(w->PPGrid->rows().mark(i), in) << c.caption << " byte " << i;
    }
  }
}

TEST_F(GeneticsTest, GridRowsAndGroupBoxesShareTheFlags) {
  SndMut* w = open();
  clickGrid(w, 50, 2);  // a click on the label excludes byte 50
  EXPECT_TRUE(w->ExcFPar[50]);
  EXPECT_TRUE(w->PPGrid->rows().mark(50));
  w->EXCL[4]->click();  // "LFO 2": 46..50, ticked
  w->EXCL[4]->click();  // and unticked: the group's bytes take the box's state
  EXPECT_FALSE(w->ExcFPar[50]);
  EXPECT_FALSE(w->PPGrid->rows().mark(50));

  // Two label clicks tick and untick byte 17.
  clickGrid(w, 17, 2);
  clickGrid(w, 17, 2);
  EXPECT_FALSE(w->ExcFPar[17]);
  clickGrid(w, 18, 1);  // the check box itself
  EXPECT_TRUE(w->ExcFPar[18]);
  EXPECT_TRUE(w->PPGrid->rows().mark(18));
  // The click also selects the row it ticked.
  EXPECT_EQ(w->PPGrid->selectionModel()->selectedRows().front().row(), 18);

  w->EXCL[18]->click();
  // Reset clears every flag, every grid mark and every box, here after box 18 was ticked.
  w->ResetC->click();
  for (int i = 0; i < 200; ++i) ASSERT_FALSE(w->ExcFPar[static_cast<size_t>(i)] || w->PPGrid->rows().mark(i)) << i;
  for (QCheckBox* box : w->EXCL) EXPECT_FALSE(box->isChecked());
}

// Qt hands a double click to the grid as press, release, double click,
// release; the second half lands on another cell when the pointer moved a
// little between the clicks (the grid itself never scrolls sideways).
TEST_F(GeneticsTest, ADoubleClickOnARowLabelTogglesItOnce) {
  const int row = 30;
  enum class Between { Nothing, PointerIntoNextRow, PointerIntoNextColumn };
  for (const Between between : {Between::Nothing, Between::PointerIntoNextRow, Between::PointerIntoNextColumn}) {
    SCOPED_TRACE(static_cast<int>(between));
    SndMut* w = open();
    // Reset first, so flags left by an earlier pass do not count.
    w->ResetC->click();
    ExclusionGrid* grid = w->PPGrid;
    grid->scrollTo(grid->rows().index(row, 0));
    // Scrolled fully left so that the cell rectangles match the viewport.
    grid->horizontalScrollBar()->setValue(0);
    QWidget* viewport = grid->viewport();
    if (between == Between::Nothing) {
      // the whole double click through the window, as the platform delivers it
      QWindow* window = w->windowHandle();
      ASSERT_NE(window, nullptr);
      // This is the cell centre in window coordinates, for a double click sent to the window
      // itself.
      const QPoint at = viewport->mapTo(w, grid->cellRect(row, 2).center());
      QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    } else {
      const QRect label = grid->cellRect(row, 0);
      // The point is near the label cell's bottom-right corner, so a three-pixel move crosses into
      // the next row or column.
      const QPoint first(label.right() - 2, label.bottom() - 1);
      QPoint second = first;
      second += between == Between::PointerIntoNextRow ? QPoint(0, 3) : QPoint(3, 0);
      // The move stays within the platform's double-click distance, so Qt still reports a double
      // click.
      ASSERT_LE((second - first).manhattanLength(), QGuiApplication::styleHints()->mouseDoubleClickDistance());
      const QModelIndex pressed = grid->indexAt(first);
      QTest::mousePress(viewport, Qt::LeftButton, {}, first);
      QTest::mouseRelease(viewport, Qt::LeftButton, {}, first);
      ASSERT_NE(grid->indexAt(second), pressed) << "the second click meets another cell";
      QTest::mouseDClick(viewport, Qt::LeftButton, {}, second);
      QTest::mouseRelease(viewport, Qt::LeftButton, {}, second);
    }
    // Only the clicked row's byte ends up flagged and marked, meaning it was toggled once, not
    // twice or zero times.
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(w->ExcFPar[static_cast<size_t>(i)], i == row) << "byte " << i;
      ASSERT_EQ(grid->rows().mark(i), i == row) << "byte " << i;
    }
  }
}

TEST_F(GeneticsTest, ExcludedNameMakesEveryKidTheMothersNamesake) {
  SndMut* w = open();
  w->EXCL[18]->click();
  w->AutoA->setChecked(false);
  clickParent(w, 0, 0);
  clickParent(w, 1, 1);
  w->GenR[3]->click();  // Random
  // slot(0, 0) is named "Parent A001     ", so with the name group excluded every Random kid
  // carries that name.
  for (const ProgramRef& kid : D::MW_Kid) ASSERT_EQ(kid->Name(), "Parent A001     ");
  // protected bytes are flagged but their rows are not ticked
  EXPECT_TRUE(w->ExcFPar[117]);
  EXPECT_FALSE(w->PPGrid->rows().mark(117));
}

}  // namespace
