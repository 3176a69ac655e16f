/*
 * Shows one table row per label: a zero-padded row number, a check mark and the label text, drawn
 * from a model the view owns. The view handles presses itself: a left press in the mark column
 * flips that row's mark and calls cellAction, a press elsewhere calls cellClick, and the base
 * class then selects the row. The selection-changed connection passes the selected row to the
 * model, which draws that row's text in the selected colour. Double clicks are swallowed, and of
 * the keys only the arrows and page keys are kept.
 */
#include "tools/exclusion_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/canvas.h"
#include "controls/list_palette.h"
#include "midi/list_shape.h"

namespace {

constexpr uint32_t Background = 0x2E1F10;
constexpr uint32_t Text = 0xFFFFFF;
constexpr uint32_t SelectedText = 0x000000;
// Column 1 is the only one carrying a check state; data, setMark and the press handler all use
// this constant.
constexpr int MarkColumn = 1;

}  // namespace

int ExclusionGridModel::rowCount(const QModelIndex& parent) const {
  // A flat table: any valid parent has no children, as a table model requires.
  return parent.isValid() ? 0 : static_cast<int>(labels_.size());
}

int ExclusionGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant ExclusionGridModel::data(const QModelIndex& index, int role) const {
  const int r = index.row();
  // Indices outside the label list yield an empty value for every role.
  if (r < 0 || r >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      // The row number is padded to three digits, so row 7 reads "007"; a number past 999 simply
      // shows more digits.
      if (index.column() == 0) return QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
      if (index.column() == 2) return labels_[static_cast<size_t>(r)];
      return {};
    case Qt::CheckStateRole:
      if (index.column() == MarkColumn) return marks_[static_cast<size_t>(r)] ? Qt::Checked : Qt::Unchecked;
      return {};
    // Every column of the selected row takes the selected text colour; all other rows use the
    // normal text colour.
    case Qt::ForegroundRole: return rgb(r == selected_ ? SelectedText : Text);
    case Qt::BackgroundRole: return rgb(Background);
    default: return {};
  }
}

QVariant ExclusionGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case 0: return QStringLiteral("No.");
    case 1: return QStringLiteral("E");
    // Every section past 1 is headed "Parameter".
    default: return QStringLiteral("Parameter");
  }
}

Qt::ItemFlags ExclusionGridModel::flags(const QModelIndex& index) const {
  // the grid toggles the marks itself on the press, not the item delegate
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ExclusionGridModel::setLabels(std::vector<QString> labels) {
  // The reset tells the view to drop everything it holds about the rows, including its selection,
  // which is why the selected row also goes back to -1.
  beginResetModel();
  labels_ = std::move(labels);
  // marks_ always has one entry per label, the invariant the bounds checks in mark and setMark
  // rely on.
  marks_.assign(labels_.size(), false);
  selected_ = -1;
  endResetModel();
}

bool ExclusionGridModel::mark(int row) const {
  // A row outside the table reads as unmarked instead of indexing past the vector.
  return row >= 0 && row < rowCount() && marks_[static_cast<size_t>(row)];
}

void ExclusionGridModel::setMark(int row, bool on) {
  // No signal is sent for a row out of range or for a mark that already has the wanted state.
  if (row < 0 || row >= rowCount() || marks_[static_cast<size_t>(row)] == on) return;
  marks_[static_cast<size_t>(row)] = on;
  // Only the one mark cell is reported as changed, so only it repaints.
  emit dataChanged(index(row, MarkColumn), index(row, MarkColumn), {Qt::CheckStateRole});
}

void ExclusionGridModel::setSelectedRow(int row) {
  // Setting the same row again emits nothing.
  if (row == selected_) return;
  const int old = selected_;
  selected_ = row;
  // The old and the new row are repainted across all three columns because the foreground colour
  // covers each column; moving from row 3 to row 5 repaints just those two rows.
  if (old >= 0 && old < rowCount()) emit dataChanged(index(old, 0), index(old, 2), {Qt::ForegroundRole});
  if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, 2), {Qt::ForegroundRole});
}

ExclusionGrid::ExclusionGrid(QWidget* parent) : QTableView(parent), model_(this) {
  setModel(&model_);
  verticalHeader()->hide();
  ListShape::setRowHeight(*this, RowHeight);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setFixedHeight(18);
  // "Parameter" takes what the others leave beside the scroll bar: 170 would
  // pass under it
  ListShape::setColumns(*this, {30, 16, ListShape::Fill});
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  // The scroll bar is always shown, so the width left over for the "Parameter" column stays the
  // same whether or not the rows overflow the view.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  applyListPalette(*this, Background, SelectedText);
  // With single selection at most one row is selected; an empty selection passes -1, which clears
  // the highlight.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndexList rows = selectionModel()->selectedRows();
    model_.setSelectedRow(rows.isEmpty() ? -1 : rows.first().row());
  });
}

QRect ExclusionGrid::cellRect(int row, int column) const { return visualRect(model_.index(row, column)); }

void ExclusionGrid::mousePressEvent(QMouseEvent* e) {
  const QModelIndex at = indexAt(e->position().toPoint());
  // Only left presses on a cell reach the callbacks; every press, acted on or not, still goes to
  // the base class below.
  if (at.isValid() && e->button() == Qt::LeftButton) {
    if (at.column() == MarkColumn) {
      model_.setMark(at.row(), !model_.mark(at.row()));
      // The mark is flipped before cellAction runs, so the callback reads the new state through
      // rows().mark.
      if (cellAction) cellAction(at.row(), at.column());
    } else if (cellClick) {
      cellClick(at.row(), at.column());
    }
  }
  // The base class runs after the callbacks, so the row becomes selected only once cellClick or
  // cellAction has returned; a callback still sees the previous selection.
  QTableView::mousePressEvent(e);
}

// The second click of a double click arrives as this event. The view would
// take it as another press when it meets another cell (the pointer or the
// grid moved a little), and that press would toggle a row a second time.
void ExclusionGrid::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

void ExclusionGrid::keyPressEvent(QKeyEvent* e) {
  // Only these four keys move the selection; every other key is ignored and so passes on to the
  // parent widget.
  if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)
    QTableView::keyPressEvent(e);
  else
    e->ignore();  // the window plays it
}
