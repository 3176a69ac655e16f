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
#include "librarian_fixture.h"

namespace {

namespace D = Declaration_Module;
namespace L = PROG_Lib_Module;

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

}  // namespace
