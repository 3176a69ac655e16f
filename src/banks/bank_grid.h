#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <array>
#include <functional>
#include <vector>

#include "core/banks/grid_look.h"
#include "midi/list_shape.h"

// One row of a bank grid: the slot label, the name, the category, and the
// number the row stands for (the slot, or an index into a list), which
// handlers read back instead of trusting the row's position.
struct BankGridRow {
  QString label;
  QString name;
  QString category;
  int index = -1;
};

class BankGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit BankGridModel(const GridLook& look, QObject* parent = nullptr) : QAbstractTableModel(parent), look_(look) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void setRows(std::vector<BankGridRow> rows);
  // Rewrites the name and category of a row; false, changing nothing, for a
  // row the grid does not have.
  bool setNameAndCategory(int row, const QString& name, const QString& category);
  const BankGridRow* row(int row) const;
  void setSelectedRow(int row);
  void setHeadings(const QStringList& headings);
  // Texts of this column wider than the room (pixels) get a fitted font of
  // their own; a room of 0 leaves every cell in the list's font.
  void fitColumn(int column, const QFont& font, int room);

 private:
  QVariant fittedFont(const QModelIndex& index) const;

  GridLook look_;
  std::vector<BankGridRow> rows_;
  QStringList headings_;
  int selected_ = -1;
  int fitColumn_ = -1;
  QFont fitFont_;
  int fitRoom_ = 0;
};

// A list of bank slots in three columns (label 36 px, name 114 px, category
// the rest beside the vertical scroll bar), no heading, one row selectable,
// rows 18 px, thin grid lines. The program banks window shows one per bank;
// other windows that list programs reuse it, with headings, other widths,
// several rows selectable and program drags. Its owner decides what a click
// does: the click handler runs first and, by answering true, keeps the grid
// from selecting the row.
class BankGrid : public QTableView {
  Q_OBJECT
 public:
  static constexpr int LabelWidth = 36;
  static constexpr int NameWidth = 114;
  static constexpr int RowHeight = 18;

  BankGrid(const GridLook& look, int fontPixels, QWidget* parent = nullptr);

  BankGridModel& rows() { return model_; }
  const BankGridModel& rows() const { return model_; }
  int rowCount() const { return model_.rowCount(); }
  // The selected row (ListIndex; the lowest one when several are), -1 with none.
  int selectedRow() const;
  // Every selected row, lowest first.
  std::vector<int> selectedRows() const;
  bool isRowSelected(int row) const;
  // Moves the selection from code; the selection-changed handler is not run.
  void setSelectedRow(int row);

  // The shape of a list that is not a bank of the program banks window: one
  // width is ListShape::Fill, the column that takes what the others leave.
  void setColumnWidths(int label, int name, int category = ListShape::Fill);
  void setRowHeight(int height);
  // Shows a heading row of this height with these titles.
  void setHeadings(const QStringList& headings, int height);
  void setMultiSelect(bool on);
  // Rows whose text is not the column colour: only the current row (false),
  // or every selected row (true).
  void setSelectedRowsDark(bool on);
  // The names are drawn whole: one wider than the name column (a name of wide
  // letters) takes a smaller, narrower font of its own; the others keep the
  // list's font.
  void setNamesWhole(bool on);

  // Program drags out of the list, while on: asked with the row the press
  // began on, it collects the programs into the drag buffer and answers the
  // drag's marker, or an empty text to refuse the drag.
  std::function<QString(int row)> dragStarted;
  void setRowDragging(bool on);
  // Program drags into the list: set, the list takes drops of the program
  // drag payload (and nothing else) and hands over their marker and the row
  // they were dropped on (-1 below the last row).
  std::function<void(const QString& marker, int row)> markerDropped;
  // Where a row lies in the viewport (for tests and menus).
  QRect cellRect(int row, int column) const;

  // (row, column, contextual, screen point) -> true: the grid does nothing
  // more with the press.
  std::function<bool(int row, int column, bool contextual, QPoint globalPos)> cellClick;
  // The user (not code) changed the selected row; -1 when it was cleared.
  std::function<void(int row)> selectionChangedByUser;
  // A double click on a row.
  std::function<void(int row)> rowDoubleClicked;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void refitNames();

  BankGridModel model_;
  bool namesWhole_ = false;
  bool settingFromCode_ = false;
  int pressedRow_ = -1;
};
