#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <vector>

// The genetics window's parameter grid model: one row per breedable program
// byte, its number, a check mark and its label. The marks are the grid's
// own; the window keeps the exclusion flags beside them.
class ExclusionGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void setLabels(std::vector<QString> labels);  // all marks clear
  bool mark(int row) const;
  void setMark(int row, bool on);
  void setSelectedRow(int row);

 private:
  std::vector<QString> labels_;
  std::vector<bool> marks_;
  int selected_ = -1;
};

// "No.", "E" (the check marks) and "Parameter", white on dark brown. A press
// in the "E" column toggles that row's mark and then reports the cell
// action; a press in another column reports the cell click. Either way the
// row becomes the selected one. A double click is one click.
class ExclusionGrid : public QTableView {
  Q_OBJECT
 public:
  static constexpr int RowHeight = 16;

  explicit ExclusionGrid(QWidget* parent = nullptr);

  ExclusionGridModel& rows() { return model_; }
  const ExclusionGridModel& rows() const { return model_; }
  int rowCount() const { return model_.rowCount(); }
  QRect cellRect(int row, int column) const;

  std::function<void(int row, int column)> cellClick;
  std::function<void(int row, int column)> cellAction;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyboardSearch(const QString&) override {}

 private:
  ExclusionGridModel model_;
};
