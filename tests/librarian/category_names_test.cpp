#include <QAction>
#include <QLineEdit>

#include "banks/clickable_label.h"
#include "banks/menus.h"
#include "banks/renwin.h"
#include "banks/writesnd.h"
#include "core/params/map_module.h"
#include "editor/edit_x.h"
#include "editor/editor_actions.h"
#include "editor/panel/edit_a_con.h"
#include "files/phan_snd.h"
#include "files/phantom_wiring.h"
#include "files/snap.h"
#include "files/snap_grid.h"
#include "files/snapshots_wiring.h"
#include "librarian_fixture.h"

namespace {

namespace D = Declaration_Module;
namespace L = PROG_Lib_Module;
using EditorActions::Action;

// A category renamed in the bank manager is listed under its new name by
// every category menu the musician opens afterwards: the editor's Rename and
// Write dialogs, the editor's category label and a bank list's category
// column.
TEST_F(LibrarianTest, EveryCategoryMenuListsTheNameGivenInTheBankManager) {
  MapModule::MphPam(ModuleNew::DesktopModel);
  EditX::hooks().quit = [] {};
  EditX* editor = EditX::shared();
  D::EVL_EDIT->SetCat(4);
  Menus::shared();  // the start window makes the category menu at start-up


  L::Libra_DisplayCat(1);
  QTest::mouseClick(w->CatArr, Qt::LeftButton);
  ASSERT_TRUE(w->EditCat->hasFocus());
  w->EditCat->selectAll();
  QTest::keyClicks(w->EditCat, "Keys Two");
  QTest::keyClick(w->EditCat, Qt::Key_Return);
  ASSERT_EQ(L::CatLabel[1], "Keys Two");

  const struct {
    const char* where;
    std::function<void()> openMenu;           // as the musician opens it
    std::function<QString()> categoryShown;   // what then shows the chosen category
  } cases[] = {
      {"the editor's Rename dialog",
       [&] {
         editor->menuItem("meuRenP")->trigger();
         QTest::mouseClick(renwin::existing()->Categ1, Qt::LeftButton);
       },
       [] { return renwin::existing()->Categ->text(); }},
      {"the Write dialog",
       [&] {
         editor->menuItem("ProgramWriteProgram")->trigger();
         QApplication::processEvents();
         QTest::mouseClick(writesnd::existing()->Categ11, Qt::LeftButton);
       },
       [] { return writesnd::existing()->Categ->text(); }},
      {"the editor's category label",
       [&] {
         QTest::mousePress(editor->EA->CurSndC, Qt::LeftButton);
         QTest::mouseRelease(editor->EA->CurSndC, Qt::LeftButton);
       },
       [&] { return editor->EA->CurSndC->text(); }},
      {"the program banks' category column",
       [] {
         ASSERT_TRUE(EditorActions::run(EditorActions::Action::Banks));
         BankGrid* grid = PRX::existing()->PrgGrd[0];
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(3, 2).center());
       },
       [] { return PRX::existing()->PrgGrd[0]->rows().row(3)->category; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    MenuDriver::chooseInNextMenu("1 Keys Two");
    c.openMenu();
    EXPECT_TRUE(MenuDriver::lastChoiceMade()) << "no item \"1 Keys Two\"";
    QApplication::processEvents();
    EXPECT_EQ(c.categoryShown().toStdString(), "Keys Two");
    delete renwin::existing();
    delete writesnd::existing();
  }
  delete PRX::existing();
  delete EditX::existing();
}

// A program that had its category before the category was renamed in the
// bank manager shows the new name wherever its category is shown: in the
// windows open during the rename (following each key typed), in the windows
// closed and opened again afterwards, and under the old name again once
// Escape gives a rename up. The program keeps only the category's number.
TEST_F(LibrarianTest, AProgramShowsTheCurrentNameOfItsCategoryInEveryWindow) {
  MapModule::MphPam(ModuleNew::DesktopModel);
  EditX::hooks().quit = [] {};
  SnapshotsWiring::install();
  PhantomWiring::install();
  EditX* editor = EditX::shared();

  // A001 gets "Keys" as the musician gives it: the editor's Rename (Cmd+N)
  // and its category menu, then Write to A001.
  editor->menuItem("meuRenP")->trigger();
  MenuDriver::chooseInNextMenu("1 Keys");
  QTest::mouseClick(renwin::existing()->Categ1, Qt::LeftButton);
  ASSERT_TRUE(MenuDriver::lastChoiceMade());
  QTest::mouseClick(renwin::existing()->PushButton2, Qt::LeftButton);
  editor->menuItem("ProgramWriteProgram")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(writesnd::existing());
  clickCell(writesnd::existing()->BankCombo, 0, 1);
  QTest::mouseClick(writesnd::existing()->oks, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(D::EVL_PROG[0][0]->Cat(), 1);
  // The edit program has it too: kept as a snapshot and in phantom slot S001.
  ASSERT_TRUE(EditorActions::run(Action::AddSnapshot));

  const struct {
    const char* where;
    std::function<void()> open;   // as the musician opens it, or opens it again
    std::function<void()> close;  // none for the editor: it is the main window
    std::function<QString()> shown;
  } places[] = {
      {"the editor's category label", [] {}, nullptr, [editor] { return editor->EA->CurSndC->text(); }},
      {"the program banks' category column", [] { EditorActions::run(Action::Banks); },
       [] { PRX::existing()->close(); }, [] { return PRX::existing()->PrgGrd[0]->rows().row(0)->category; }},
      {"the bank manager's bank list", [] { EditorActions::run(Action::BankManager); }, [this] { w->close(); },
       [this] { return w->PrGrid->rows().row(0)->category; }},
      {"the snapshot list", [] { EditorActions::run(Action::Snapshots); }, [] { SNAP::existing()->close(); },
       [] { return SNAP::existing()->SnGrid->item(0, SnapGrid::CategoryColumn)->text(); }},
      {"the phantom bank list", [] { EditorActions::run(Action::PhantomBanks); },
       [] { PhanSnd::existing()->close(); }, [] { return PhanSnd::existing()->LPrGrid->item(0, 2)->text(); }},
  };
  auto openAll = [&] {
    for (const auto& p : places) p.open();
    QApplication::processEvents();
  };
  openAll();
  QTest::mouseClick(PhanSnd::existing()->AddBT, Qt::LeftButton);  // "Add Current Program" into S001
  for (const auto& p : places) EXPECT_EQ(p.shown().trimmed().toStdString(), "Keys") << p.where;

  // Category 1 renamed in the bank manager as the musician does it: its name
  // clicked, then the arrow beside it, the new name typed over the old one.
  auto typeName = [this](const char* name) {
    w->activateWindow();
    QApplication::processEvents();
    QTest::mouseClick(w->CatN[1], Qt::LeftButton);
    QTest::mouseClick(w->CatArr, Qt::LeftButton);
    ASSERT_TRUE(w->EditCat->hasFocus());
    w->EditCat->selectAll();
    QTest::keyClicks(w->EditCat, QString::fromLatin1(name));
  };
  const struct {
    const char* when;
    std::function<void()> act;
    const char* name;  // what every place then shows
  } steps[] = {
      {"renamed, the name ended with Return",
       [&] {
         typeName("Keys Two");
         QTest::keyClick(w->EditCat, Qt::Key_Return);
       },
       "Keys Two"},
      {"every window closed and opened again",
       [&] {
         for (const auto& p : places)
           if (p.close) p.close();
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         openAll();
       },
       "Keys Two"},
      {"a second rename being typed", [&] { typeName("Keys Three"); }, "Keys Three"},
      {"the second rename given up with Escape", [&] { QTest::keyClick(w->EditCat, Qt::Key_Escape); }, "Keys Two"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.when);
    step.act();
    QApplication::processEvents();
    EXPECT_EQ(L::CatLabel[1], step.name);
    EXPECT_EQ(D::EVL_PROG[0][0]->Cat(), 1) << "the program keeps the number alone";
    for (const auto& p : places) EXPECT_EQ(p.shown().trimmed().toStdString(), step.name) << p.where;
  }
  delete PRX::existing();
  delete EditX::existing();
}

}  // namespace
