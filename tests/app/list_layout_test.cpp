/*
 * Opens every owner-drawn list through the editor actions a musician would use and checks it
 * against the table in allLists: its row height, its column widths, a fill column that takes
 * exactly what the viewport has left beside the vertical scroll bar, a first column that stays in
 * view after a click in any column, and a send picture drawn whole in phantom and snapshot rows.
 * Each ListLayout test runs once per model number, 37 and 39, on a fresh data folder that SetUp
 * fills with snapshots, templates, kids and three top offspring. A separate test opens the phantom
 * window while a problem message runs the event loop during its building.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "banks/bank_grid.h"
#include "banks/prx.h"
#include "banks/writesnd.h"
#include "base/resources/pictures.h"
#include "editor/editor_actions.h"
#include "files/phan_snd.h"
#include "files/send_picture.h"
#include "files/snap.h"
#include "files/snap_grid.h"
#include "librarian/mbank.h"
#include "midi/midi_io_window.h"
#include "sequencer/seq_fun.h"
#include "sequencer/seqlib_win.h"
#include "startup/startup_fixture.h"
#include "tools/exclusion_grid.h"
#include "tools/offspring_list.h"
#include "tools/snd_mut.h"

namespace {

using Action = EditorActions::Action;
using startup_test::ProgramRun;

// Both markers are negative so they can never match a real width; the column test uses want >= 0
// to tell real widths apart.
constexpr int Fill = -1;    // the column that takes what the others leave
constexpr int Hidden = -2;  // a column never seen

// One owner-drawn list: how the musician gets to it, its row height and its
// column widths as the Parts give them where they fit.
struct ListCase {
  const char* name;
  std::function<QAbstractItemView*()> open;
  int rowHeight;
  std::vector<int> widths;  // empty: a list without columns
  // The MIDI port lists set clickable to false so the click test skips them, and a rowHeight of 0
  // so the row test skips them as well.
  bool clickable = true;    // a click does nothing beyond the window (not a port list)
};

// Tables and trees give their columns through different header calls; a plain list gives nullptr,
// and only lists with an empty width table reach that case.
QHeaderView* columnsOf(QAbstractItemView* list) {
  if (auto* table = qobject_cast<QTableView*>(list)) return table->horizontalHeader();
  if (auto* tree = qobject_cast<QTreeView*>(list)) return tree->header();
  return nullptr;
}

// For a table this is row 0's height, or the default section size while the table has no rows;
// other views measure the first item's rectangle.
int rowHeightOf(QAbstractItemView* list) {
  if (auto* table = qobject_cast<QTableView*>(list))
    return table->model()->rowCount() > 0 ? table->rowHeight(0) : table->verticalHeader()->defaultSectionSize();
  return list->visualRect(list->model()->index(0, 0)).height();
}

// What the event loop does after a window opens: its activation refills
// lists, whose layout follows on the next turn.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

// The list is fetched only after the action has run, because the window it lives in may not exist
// before; settling again lets the list finish its layout before it is measured.
QAbstractItemView* run(Action action, int argument, const std::function<QAbstractItemView*()>& list) {
  EditorActions::run(action, argument);
  settle();
  QAbstractItemView* shown = list();
  settle();
  return shown;
}

// Every owner-drawn list of the program, in the order a musician might open them.
std::vector<ListCase> allLists() {
  // Each helper returns an opener, not a list, so every case opens its window afresh when the test
  // calls it.
  auto prx = [](int bank) { return [bank] { return run(Action::Banks, 0, [bank] { return PRX::existing()->PrgGrd[bank]; }); }; };
  auto genetics = [](auto list) { return [list] { return run(Action::Genetics, 0, [list] { return list(SndMut::existing()); }); }; };
  auto phantom = [](auto list) { return [list] { return run(Action::PhantomBanks, 0, [list] { return list(PhanSnd::existing()); }); }; };
  auto midi = [](int page, auto list) {
    return [page, list] {
      return run(Action::MidiSetup, 0, [page, list] {
        MIDI_IO* w = MIDI_IO::current();
        // The MIDI lists live on tabs: page 0 holds the in and out ports, page 1 the controller
        // port. One processEvents lets the tab show before the list is read.
        w->TabPanel1->setCurrentIndex(page);
        QApplication::processEvents();
        return list(w);
      });
    };
  };
  auto functions = [](auto list) { return [list] { return run(Action::SeqFunctions, 0, [list] { return list(SeqFun::existing()); }); }; };
  // Widths are in column order, so {38, Fill, Hidden} means column 0 is 38 wide, column 1 fills
  // and column 2 is hidden; the chord and function lists have no columns.
  return {
      {"program banks A", prx(0), 18, {36, 114, Fill}},
      {"program banks B", prx(1), 18, {36, 114, Fill}},
      {"program banks C", prx(2), 18, {36, 114, Fill}},
      {"bank manager bank list", [] { return run(Action::BankManager, 0, [] { return MBANK::existing()->PrGrid; }); }, 18,
       {36, 114, Fill}},
      {"bank manager library list", [] { return run(Action::BankManager, 0, [] { return MBANK::existing()->LbGrid; }); },
       16, {50, Fill, Hidden}},
      {"snapshots", [] { return run(Action::Snapshots, 0, [] { return SNAP::existing()->SnGrid; }); }, 20,
       {38, 160, Fill, 55}},
      {"phantom program grid", phantom([](PhanSnd* w) { return w->LPrGrid; }), 18, {38, 160, Fill, 55}},
      {"phantom path list", phantom([](PhanSnd* w) { return w->pathList; }), 18, {38, 160, Fill}},
      {"genetics mother", genetics([](SndMut* w) { return w->PrList[0]; }), 16, {38, Fill, Hidden}},
      {"genetics father", genetics([](SndMut* w) { return w->PrList[1]; }), 16, {38, Fill, Hidden}},
      {"genetics top offspring", genetics([](SndMut* w) { return w->TopList; }), 16, {45, Fill}},
      {"genetics kids", genetics([](SndMut* w) { return w->Kids; }), 16, {45, Fill}},
      {"genetics parameter grid", genetics([](SndMut* w) { return w->PPGrid; }), 16, {30, 16, Fill}},
      {"sequencer templates", [] { return run(Action::SeqTemplates, 0, [] { return SeqlibWin::existing()->LBGrid; }); },
       16, {35, Fill, 40}},
      {"sequencer chords", functions([](SeqFun* w) { return w->List1; }), 14, {}},
      {"sequencer functions", functions([](SeqFun* w) { return w->List2; }), 14, {}},
      {"MIDI in port", midi(0, [](MIDI_IO* w) { return w->cbi; }), 0, {20, Fill}, false},
      {"MIDI out port", midi(0, [](MIDI_IO* w) { return w->Cbo; }), 0, {20, Fill}, false},
      {"MIDI controller port", midi(1, [](MIDI_IO* w) { return w->cbk; }), 0, {20, Fill}, false},
      // the write dialog is modal: last
      {"write dialog", [] { return run(Action::Write, 0, [] { return writesnd::existing()->BankCombo; }); }, 18,
       {36, 114, Fill}},
  };
}

// Dismisses every pop-up menu (the category menus) as it opens, while it lives.
class MenuDismisser : public QObject {
 public:
  // Installed on the application, the filter sees every object's events while the dismisser lives;
  // the destructor removes it so later code is not affected.
  MenuDismisser() { QApplication::instance()->installEventFilter(this); }
  ~MenuDismisser() override { QApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (auto* menu = qobject_cast<QMenu*>(watched); menu && e->type() == QEvent::Show)
      QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
    return false;
  }
};

// The whole program started on a data folder of its own, with rows in every
// list that can have them: snapshots, templates, kids.
class ListLayout : public testing::TestWithParam<int> {
 protected:
  // Adds forty snapshots and templates from bank A. It then clicks the name cell of row 0 in each
  // parent list, mixes kids, and copies the first three kids to the top offspring, so most lists
  // have rows to measure and click.
  void SetUp() override {
    run_ = std::make_unique<ProgramRun>(dir_.path());
    run_->answerModel(GetParam());
    App::wireWindows();
    ASSERT_TRUE(App::Event_Open());
    for (int i = 0; i < 40; ++i) EditorActions::run(Action::AddSnapshot);
    EditorActions::run(Action::SeqTemplates);
    SeqlibWin::existing()->BevelB_Action(0);  // "From Bank A"
    EditorActions::run(Action::Genetics);
    SndMut* genetics = SndMut::existing();
    for (BankGrid* parent : genetics->PrList)
      QTest::mouseClick(parent->viewport(), Qt::LeftButton, {}, parent->cellRect(0, 1).center());
    genetics->GenR[0]->click();  // "Mix"
    QApplication::processEvents();
    for (int kid = 0; kid < 3; ++kid) {  // kept as top offspring
      genetics->Kids->selectRow(kid);
      // selectRow triggers Kids_Change, which sets kdrow; the button is hidden, but click() still
      // emits clicked, so each selected kid is added.
      genetics->BevelButton3->click();
    }
    QApplication::processEvents();
  }
  // Closes the write dialog if the last case left it open, then shuts the program down before the
  // next run.
  void TearDown() override {
    if (writesnd* w = writesnd::existing()) w->close();
    App::Event_Close();
  }

  QTemporaryDir dir_;
  std::unique_ptr<ProgramRun> run_;
};

TEST_P(ListLayout, RowsAreAsHighAsThePartsSay) {
  for (const ListCase& c : allLists()) {
    if (c.rowHeight == 0) continue;  // the port lists' rows are the system's
    QAbstractItemView* list = c.open();
    ASSERT_TRUE(list && list->isVisible()) << c.name;
    EXPECT_EQ(rowHeightOf(list), c.rowHeight) << c.name;
  }
}

TEST_P(ListLayout, ColumnsKeepTheirWidthsAndFitBesideTheVerticalScrollBar) {
  for (const ListCase& c : allLists()) {
    if (c.widths.empty()) continue;
    QAbstractItemView* list = c.open();
    ASSERT_TRUE(list && list->isVisible()) << c.name;
    const QHeaderView* columns = columnsOf(list);
    ASSERT_EQ(columns->count(), static_cast<int>(c.widths.size())) << c.name;
    // The viewport width leaves out the vertical scroll bar: with widths {36, 114, Fill} in a
    // 200-wide viewport, the fill column must be 50.
    const int inside = list->viewport()->width();
    int others = 0;
    for (int column = 0; column < columns->count(); ++column) {
      const int want = c.widths[static_cast<size_t>(column)];
      EXPECT_EQ(columns->isSectionHidden(column) || columns->sectionSize(column) == 0, want == Hidden)
          << c.name << " column " << column;
      if (want >= 0) {
        EXPECT_EQ(columns->sectionSize(column), want) << c.name << " column " << column;
      }
      // others adds up the visible columns other than the fill column; hidden columns count for
      // nothing.
      if (want != Fill && !columns->isSectionHidden(column)) others += columns->sectionSize(column);
    }
    // This is the index of the Fill entry; every case with a width table holds exactly one.
    const int fill = static_cast<int>(std::find(c.widths.begin(), c.widths.end(), Fill) - c.widths.begin());
    EXPECT_EQ(columns->sectionSize(fill), inside - others) << c.name << ": the fill column takes the rest";
    // This is the last visible column, one further back when the final column is Hidden; its right
    // edge must not pass the viewport.
    const int last = columns->count() - 1 - (c.widths.back() == Hidden ? 1 : 0);
    EXPECT_LE(columns->sectionViewportPosition(last) + columns->sectionSize(last), inside)
        << c.name << ": the last column is not cut";
  }
}

TEST_P(ListLayout, AClickInAnyColumnLeavesTheFirstColumnInView) {
  const MenuDismisser dismissed;
  for (const ListCase& c : allLists()) {
    if (!c.clickable) continue;
    QAbstractItemView* list = c.open();
    // A list with fewer than three rows has no row 2 to click, so it is skipped.
    if (list->model()->rowCount() < 3) continue;
    const int columns = c.widths.empty() ? 1 : static_cast<int>(c.widths.size());
    for (int column = 0; column < columns; ++column) {
      if (!c.widths.empty() && c.widths[static_cast<size_t>(column)] == Hidden) continue;
      const QRect cell = list->visualRect(list->model()->index(2, column));
      // the part of the cell the musician sees, its right end included
      const QRect seen = cell.intersected(list->viewport()->rect());
      for (const QPoint at : {seen.center(), QPoint(seen.right() - 1, seen.center().y())}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        // A double-click interval after a press the view scrolls the pressed
        // cell into sight (its delayed auto-scroll): that step, not waited for.
        list->scrollTo(list->currentIndex());
        // The scroll bar must stay at 0, and row 2's first cell must still start at x 0.
        EXPECT_EQ(list->horizontalScrollBar()->value(), 0) << c.name << " column " << column;
        EXPECT_EQ(list->visualRect(list->model()->index(2, 0)).left(), 0) << c.name << " column " << column;
      }
    }
  }
}

TEST_P(ListLayout, TheSendPictureIsDrawnWholeInEveryRow) {
  // Both images are converted to RGB32, so the comparison does not depend on the pixmap's own
  // format.
  const QImage picture = AppResources::SendPh_up().toImage().convertToFormat(QImage::Format_RGB32);
  struct Grid {
    const char* name;
    std::function<QAbstractItemView*()> open;
    int sendColumn;
  };
  for (const Grid& g : {Grid{"phantom", [] { return run(Action::PhantomBanks, 0, [] { return PhanSnd::existing()->LPrGrid; }); }, 3},
                        Grid{"snapshots", [] { return run(Action::Snapshots, 0, [] { return SNAP::existing()->SnGrid; }); },
                             SnapGrid::SendColumn}}) {
    QAbstractItemView* list = g.open();
    for (int row : {0, 1}) {  // both bands
      // Clearing the selection keeps a highlight from changing the grabbed pixels.
      list->clearSelection();
      const QRect cell = list->visualRect(list->model()->index(row, g.sendColumn));
      const QRect at = SendPictureDelegate::pictureRect(cell);
      // The picture's rectangle must lie inside the viewport, or the grab would capture a cut
      // picture.
      ASSERT_TRUE(list->viewport()->rect().contains(at)) << g.name << " row " << row;
      const QImage drawn = list->viewport()->grab(at).toImage().convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(drawn, picture) << g.name << " row " << row;
    }
  }
}

// Each ListLayout test runs twice, named Desktop for 37 and Keyboard for 39.
INSTANTIATE_TEST_SUITE_P(BothModels, ListLayout, testing::Values(37, 39),
                         [](const testing::TestParamInfo<int>& model) { return model.param == 37 ? "Desktop" : "Keyboard"; });

// A message while the phantom window is being built (a bank file gone) runs
// the event loop before the lists are shown; they still fit once they are.
TEST(ListLayoutWhileBuilding, APhantomBankFileGoneLeavesTheColumnsFitted) {
  QTemporaryDir dir;
  ProgramRun run(dir.path());
  run.answerModel(37);
  App::wireWindows();
  ASSERT_TRUE(App::Event_Open());
  // The file written names a bank file inside the temporary folder that was never created, so
  // opening the phantom window must report exactly one problem.
  std::ofstream(dir.filePath(QStringLiteral("didovada.ini")).toStdString()) << dir.filePath("gone.syx").toStdString() << "\n";
  std::vector<std::string> told;
  // The handler records the message and shows a real modal warning; the zero-delay timer, queued
  // before the box opens, closes it from inside the box's own event loop, so building goes on
  // after that loop has run.
  ProblemReport::handler() = [&told](const std::string& message) {
    told.push_back(message);
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QMessageBox::warning(nullptr, QStringLiteral("Corvanta"), QString::fromStdString(message));
  };
  ASSERT_TRUE(EditorActions::run(Action::PhantomBanks));
  QApplication::processEvents();
  ASSERT_EQ(told.size(), 1u);
  PhanSnd* w = PhanSnd::existing();
  // The column widths must add up to exactly the viewport width, and the first column must start
  // at x 0.
  for (QTableWidget* list : {static_cast<QTableWidget*>(w->LPrGrid), static_cast<QTableWidget*>(w->pathList)}) {
    int width = 0;
    for (int column = 0; column < list->columnCount(); ++column) width += list->columnWidth(column);
    EXPECT_EQ(width, list->viewport()->width()) << list->objectName().toStdString();
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).left(), 0);
  }
  App::Event_Close();
}

}  // namespace
