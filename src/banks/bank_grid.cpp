#include "banks/bank_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>

#include "controls/canvas.h"
#include "controls/list_palette.h"

int BankGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BankGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant BankGridModel::data(const QModelIndex& index, int role) const {
  const BankGridRow* r = row(index.row());
  if (!r) return {};
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case 0: return r->label;
        case 1: return r->name;
        case 2: return r->category;
        default: return {};
      }
    case Qt::ForegroundRole: return rgb(look_.textColour(index.column(), index.row() == selected_));
    case Qt::BackgroundRole: return rgb(look_.background);
    default: return {};
  }
}

void BankGridModel::setRows(std::vector<BankGridRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  selected_ = -1;
  endResetModel();
}

bool BankGridModel::setNameAndCategory(int r, const QString& name, const QString& category) {
  if (r < 0 || r >= rowCount()) return false;
  BankGridRow& row = rows_[static_cast<size_t>(r)];
  if (row.name == name && row.category == category) return true;
  row.name = name;
  row.category = category;
  emit dataChanged(index(r, 1), index(r, 2), {Qt::DisplayRole});
  return true;
}

const BankGridRow* BankGridModel::row(int r) const {
  if (r < 0 || r >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<size_t>(r)];
}

void BankGridModel::setSelectedRow(int r) {
  if (r == selected_) return;
  const int old = selected_;
  selected_ = r;
  // only the two rows whose colours change are redrawn
  if (row(old)) emit dataChanged(index(old, 0), index(old, 2), {Qt::ForegroundRole});
  if (row(r)) emit dataChanged(index(r, 0), index(r, 2), {Qt::ForegroundRole});
}

BankGrid::BankGrid(const GridLook& look, int fontPixels, QWidget* parent) : QTableView(parent), model_(look) {
  setModel(&model_);
  QFont f = font();
  f.setPixelSize(fontPixels);
  setFont(f);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(RowHeight);
  verticalHeader()->setMinimumSectionSize(RowHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(false);  // a heading click never sorts a program list
  setSortingEnabled(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(false);
  setShowGrid(true);
  setGridStyle(Qt::SolidLine);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);  // typed keys belong to the window (the piano)
  applyListPalette(*this, look.background, look.selectedText);
  setStyleSheet(QStringLiteral("QTableView { gridline-color: #3A4650; }"));
  setColumnWidth(0, LabelWidth);
  setColumnWidth(1, NameWidth);
  fitLastColumn();

  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const int r = selectedRow();
    model_.setSelectedRow(r);
    if (!settingFromCode_ && selectionChangedByUser) selectionChangedByUser(r);
  });
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { fitLastColumn(); });
}

int BankGrid::selectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void BankGrid::setSelectedRow(int row) {
  settingFromCode_ = true;
  if (row < 0 || row >= rowCount()) {
    selectionModel()->clearSelection();
  } else {
    const QModelIndex at = model_.index(row, 0);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
  }
  model_.setSelectedRow(selectedRow());
  settingFromCode_ = false;
}

QRect BankGrid::cellRect(int row, int column) const { return visualRect(model_.index(row, column)); }

void BankGrid::mousePressEvent(QMouseEvent* e) {
  const QModelIndex at = indexAt(e->position().toPoint());
  if (at.isValid() && cellClick) {
    const bool contextual = e->button() == Qt::RightButton;
    if (cellClick(at.row(), at.column(), contextual, e->globalPosition().toPoint())) {
      e->accept();
      return;
    }
  }
  QTableView::mousePressEvent(e);
}

void BankGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  const QModelIndex at = indexAt(e->position().toPoint());
  if (at.isValid() && rowDoubleClicked) {
    rowDoubleClicked(at.row());
    e->accept();
    return;
  }
  QTableView::mouseDoubleClickEvent(e);
}

void BankGrid::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  fitLastColumn();
}

void BankGrid::fitLastColumn() {
  const int rest = viewport()->width() - LabelWidth - NameWidth;
  setColumnWidth(2, rest > 0 ? rest : 0);
}
