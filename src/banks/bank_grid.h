#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <array>
#include <functional>
#include <vector>

#include "core/banks/grid_look.h"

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

  void setRows(std::vector<BankGridRow> rows);
  // Rewrites the name and category of a row; false, changing nothing, for a
  // row the grid does not have.
  bool setNameAndCategory(int row, const QString& name, const QString& category);
  const BankGridRow* row(int row) const;
  void setSelectedRow(int row);

 private:
  GridLook look_;
  std::vector<BankGridRow> rows_;
  int selected_ = -1;
};

// A list of bank slots in three columns (label 36 px, name 114 px, category
// the rest), no heading, one row selectable, rows 18 px, thin grid lines. The
// program banks window shows one per bank; other windows that list a bank
// reuse it. Its owner decides what a click does: the click handler runs
// first and, by answering true, keeps the grid from selecting the row.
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
  // The selected row (ListIndex), -1 with none.
  int selectedRow() const;
  // Moves the selection from code; the selection-changed handler is not run.
  void setSelectedRow(int row);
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
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fitLastColumn();
  BankGridModel model_;
  bool settingFromCode_ = false;
};
