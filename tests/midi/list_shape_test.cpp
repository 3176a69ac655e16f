/*
 * Checks ListShape::setColumns and setRowHeight on Qt item views. The one column given as Fill
 * takes the viewport width the fixed columns leave, and it re-fits as the vertical scroll bar
 * comes and goes. It never goes below 0, and nothing scrolls sideways. Column widths and row
 * heights below what the font would set must hold, and a QTreeWidget must fit the same way as a
 * table.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>

#include "midi/list_shape.h"

namespace {

using ListShape::Fill;

int columnSum(const QHeaderView& columns) {
  int sum = 0;
  for (int c = 0; c < columns.count(); ++c) sum += columns.sectionSize(c);
  return sum;
}

// Lets posted show, resize and layout events run over a few passes of the event loop before a test
// reads sizes.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

// A shown list of three columns, 38 and 55 wide around the one that fills.
struct Shown {
  QTableWidget list{0, 3};
  Shown() {
    QFont small = list.font();
    small.setPixelSize(11);
    list.setFont(small);
    list.setGeometry(0, 0, 200, 100);
    list.verticalHeader()->hide();
    ListShape::setRowHeight(list, 16);
    ListShape::setColumns(list, {38, Fill, 55});
    list.show();
    settle();
  }
  int fill() const { return list.columnWidth(1); }
  int inside() const { return list.viewport()->width(); }
};

TEST(ListShape, TheFillColumnFollowsTheScrollBarAsRowsComeAndGo) {
  Shown s;
  // With no rows there is no scroll bar, so a viewport 198 wide, say, gives 198 − 38 − 55 = 105.
  EXPECT_EQ(s.fill(), s.inside() - 38 - 55);
  const int without = s.inside();

  s.list.setRowCount(40);  // more rows than the list shows
  settle();
  ASSERT_TRUE(s.list.verticalScrollBar()->isVisible());
  EXPECT_LT(s.inside(), without);
  // The columns end exactly at the narrowed viewport, so the fill column gave up the scroll bar's
  // width.
  EXPECT_EQ(columnSum(*s.list.horizontalHeader()), s.inside());

  s.list.setRowCount(1);
  settle();
  EXPECT_EQ(s.inside(), without);
  EXPECT_EQ(s.fill(), without - 38 - 55);
}

TEST(ListShape, NoCellScrollsTheListSideways) {
  Shown s;
  s.list.setRowCount(40);
  // 90 is below 38 + 55 = 93, so the fill column is expected to stop at 0 rather than go negative.
  s.list.resize(90, 100);  // narrower than the fixed columns
  settle();
  EXPECT_EQ(s.fill(), 0);
  for (int column : {2, 1, 0}) {
    s.list.scrollTo(s.list.model()->index(30, column));
    s.list.setCurrentCell(30, column);
    EXPECT_EQ(s.list.horizontalScrollBar()->value(), 0) << column;
    EXPECT_EQ(s.list.visualRect(s.list.model()->index(30, 0)).left(), 0) << column;
  }
}

TEST(ListShape, WidthsBelowTheHeaderFontsMinimumAndRowsBelowItHold) {
  Shown s;
  s.list.setRowCount(3);
  QFont large = s.list.font();
  large.setPixelSize(20);  // a heading font whose own minimum is far above 16
  s.list.setFont(large);
  ListShape::setRowHeight(s.list, 14);
  // The second call replaces the fixture's 38 and 55, so the fill column gets the viewport less 16
  // + 16.
  ListShape::setColumns(s.list, {16, 16, Fill});
  settle();
  EXPECT_EQ(s.list.rowHeight(0), 14);
  EXPECT_EQ(s.list.columnWidth(0), 16);
  EXPECT_EQ(s.list.columnWidth(1), 16);
  EXPECT_EQ(s.list.columnWidth(2), s.inside() - 32) << "called again, the new widths hold";
}

TEST(ListShape, ATreeListFitsTheSameWay) {
  QTreeWidget list;
  list.setColumnCount(2);
  list.setGeometry(0, 0, 150, 80);
  ListShape::setColumns(list, {20, Fill});
  list.show();
  settle();
  for (int k = 0; k < 30; ++k) new QTreeWidgetItem(&list, {QString::number(k), QString(40, QLatin1Char('x'))});
  settle();
  ASSERT_TRUE(list.verticalScrollBar()->isVisible());
  EXPECT_EQ(list.columnWidth(0), 20);
  EXPECT_EQ(list.columnWidth(1), list.viewport()->width() - 20);
  list.setCurrentItem(list.topLevelItem(25), 1);
  list.scrollToItem(list.topLevelItem(25));
  EXPECT_EQ(list.horizontalScrollBar()->value(), 0);
}

}  // namespace
