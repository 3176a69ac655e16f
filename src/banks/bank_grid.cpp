/*
 * Shows program lists as a three-column table. BankGridModel holds the rows, its own selected row
 * and an optional column whose texts may get a fitted font. BankGrid owns that model as a member.
 * It turns presses, double clicks, drags and drops into calls of the std::function handlers its
 * owner sets, and it mirrors the selection model's row into the model. Code moves the selection
 * through setSelectedRow, which keeps selectionChangedByUser from running, and drops reach their
 * handler through a queued call.
 */
#include "banks/bank_grid.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

#include "banks/program_drag.h"
#include "base/fit_font.h"
#include "controls/canvas.h"
#include "controls/list_palette.h"

namespace {

// Draws a selected row's text in the colour its model gives it, so that on a
// list with several selected rows only the current one turns dark; with
// allSelectedDark, every selected row takes the highlighted-text colour.
class GridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // When true, the colour override below is skipped, so every selected row uses the palette's
  // highlighted-text colour.
  bool allSelectedDark = false;

 protected:
  // Puts the model's ForegroundRole into HighlightedText. The model's colour depends on whether
  // the row is its selected_ row, so on a list with several selected rows only that row can
  // differ.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (allSelectedDark || !(option->state & QStyle::State_Selected)) return;
    const QVariant colour = index.data(Qt::ForegroundRole);
    // With no foreground colour, the style's highlighted text stays.
    if (!colour.canConvert<QColor>()) return;
    option->palette.setColor(QPalette::Active, QPalette::HighlightedText, colour.value<QColor>());
    option->palette.setColor(QPalette::Inactive, QPalette::HighlightedText, colour.value<QColor>());
  }
};

}  // namespace

int BankGridModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: an index with a parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BankGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant BankGridModel::data(const QModelIndex& index, int role) const {
  // row() answers null outside 0..size-1, so an invalid index yields an empty QVariant for every
  // role.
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
    // Selection here means the model's selected_, not the view's selection.
    case Qt::ForegroundRole: return rgb(look_.textColour(index.column(), index.row() == selected_));
    case Qt::BackgroundRole: return rgb(look_.background);
    case Qt::FontRole: return fittedFont(index);
    default: return {};
  }
}

QVariant BankGridModel::fittedFont(const QModelIndex& index) const {
  // fitColumn_ is -1 when fitting is off, so every cell keeps the view's font.
  if (index.column() != fitColumn_) return {};
  const QString text = data(index, Qt::DisplayRole).toString();
  // An empty answer leaves the cell in the view's font.
  const std::optional<QFont> font = ShellText::wholeTextFont(fitFont_, text, fitRoom_);
  return font ? QVariant(*font) : QVariant();
}

void BankGridModel::fitColumn(int column, const QFont& font, int room) {
  // Repeated calls with the same settings, as when the name column is resized to its own width,
  // emit nothing.
  if (column == fitColumn_ && font == fitFont_ && room == fitRoom_) return;
  fitColumn_ = column;
  fitFont_ = font;
  fitRoom_ = room;
  // Only the fitted column's FontRole is redrawn, e.g. with 40 rows, indexes (0,1) to (39,1).
  if (rowCount() > 0 && column >= 0) emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::FontRole});
}

QVariant BankGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // A section past the list of titles shows empty: with two titles, column 2 reads "".
  return section >= 0 && section < headings_.size() ? headings_[section] : QString();
}

Qt::ItemFlags BankGridModel::flags(const QModelIndex& index) const {
  // whether a drag may start is the view's to say
  return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

void BankGridModel::setHeadings(const QStringList& headings) {
  headings_ = headings;
  // Always sections 0 to 2.
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// The reset also clears the view's selection, and selected_ goes back to -1 because the old number
// may name another program.
void BankGridModel::setRows(std::vector<BankGridRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  selected_ = -1;
  endResetModel();
}

bool BankGridModel::setNameAndCategory(int r, const QString& name, const QString& category) {
  if (r < 0 || r >= rowCount()) return false;
  BankGridRow& row = rows_[static_cast<size_t>(r)];
  // An unchanged row is reported true without a redraw.
  if (row.name == name && row.category == category) return true;
  row.name = name;
  row.category = category;
  // Only the name and category cells change; the label stays.
  emit dataChanged(index(r, 1), index(r, 2), {Qt::DisplayRole});
  return true;
}

const BankGridRow* BankGridModel::row(int r) const {
  if (r < 0 || r >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<size_t>(r)];
}

void BankGridModel::setSelectedRow(int r) {
  // Same row: nothing to redraw.
  if (r == selected_) return;
  const int old = selected_;
  selected_ = r;
  // only the two rows whose colours change are redrawn
  if (row(old)) emit dataChanged(index(old, 0), index(old, 2), {Qt::ForegroundRole});
  // row() skips -1 and out-of-range numbers, so clearing the selection redraws only the old row.
  if (row(r)) emit dataChanged(index(r, 0), index(r, 2), {Qt::ForegroundRole});
}

// model_ is built from look before setModel, and as a member it lives exactly as long as the view.
BankGrid::BankGrid(const GridLook& look, int fontPixels, QWidget* parent) : QTableView(parent), model_(look) {
  setModel(&model_);
  setItemDelegate(new GridDelegate(this));
  QFont f = font();
  f.setPixelSize(fontPixels);
  setFont(f);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  ListShape::setRowHeight(*this, RowHeight);
  horizontalHeader()->setSectionsClickable(false);  // a heading click never sorts a program list
  setSortingEnabled(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Drags stay off until setRowDragging(true).
  setDragEnabled(false);
  setShowGrid(true);
  setGridStyle(Qt::SolidLine);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::NoFocus);  // typed keys belong to the window (the piano)
  applyListPalette(*this, look.background, look.selectedText);
  setStyleSheet(QStringLiteral("QTableView { gridline-color: #3A4650; }"));
  // The default widths, with the category column taking the rest.
  setColumnWidths(LabelWidth, NameWidth);

  // Only the name column's width changes the room a fitted name has.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
    if (column == 1) refitNames();
  });
  // Runs for user and code changes alike: the model always follows, but only a user change reaches
  // the handler.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const int r = selectedRow();
    model_.setSelectedRow(r);
    if (!settingFromCode_ && selectionChangedByUser) selectionChangedByUser(r);
  });
}

int BankGrid::selectedRow() const {
  // The lowest row, since selectedRows sorts; e.g. rows 7 and 3 selected give 3.
  const std::vector<int> rows = selectedRows();
  return rows.empty() ? -1 : rows.front();
}

std::vector<int> BankGrid::selectedRows() const {
  std::vector<int> rows;
  // The selection model lists rows in the order they were selected, hence the sort.
  for (const QModelIndex& at : selectionModel()->selectedRows()) rows.push_back(at.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool BankGrid::isRowSelected(int row) const {
  // Out-of-range rows answer false without asking the selection model.
  return row >= 0 && row < rowCount() && selectionModel()->isRowSelected(row, {});
}

void BankGrid::setColumnWidths(int label, int name, int category) {
  ListShape::setColumns(*this, {label, name, category});
}

void BankGrid::setRowHeight(int height) { ListShape::setRowHeight(*this, height); }

void BankGrid::setHeadings(const QStringList& headings, int height) {
  model_.setHeadings(headings);
  horizontalHeader()->setFixedHeight(height);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->show();
}

void BankGrid::setMultiSelect(bool on) {
  // ExtendedSelection lets Shift and Ctrl select several rows.
  setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void BankGrid::setSelectedRowsDark(bool on) {
  // The flag lives only in a GridDelegate; with another delegate set, this only repaints.
  if (auto* d = dynamic_cast<GridDelegate*>(itemDelegate())) d->allSelectedDark = on;
  // The flag is not model data, so nothing else would trigger a repaint.
  viewport()->update();
}

void BankGrid::setNamesWhole(bool on) {
  namesWhole_ = on;
  refitNames();
}

void BankGrid::refitNames() {
  // The room is the name column's text width in pixels.
  if (namesWhole_)
    model_.fitColumn(1, font(), ListShape::textRoom(*this, 1));
  else
    model_.fitColumn(-1, font(), 0);
}

void BankGrid::setRowDragging(bool on) { setDragEnabled(on); }

void BankGrid::setSelectedRow(int row) {
  // The flag holds for the whole change, so the selectionChanged lambda skips
  // selectionChangedByUser.
  settingFromCode_ = true;
  // -1 or any row past the end clears the selection.
  if (row < 0 || row >= rowCount()) {
    selectionModel()->clearSelection();
  } else {
    const QModelIndex at = model_.index(row, 0);
    // Makes the row current and selects all its cells, dropping any other selected rows.
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
  }
  // Set here as well, so the model matches even when the selection model reports no change.
  model_.setSelectedRow(selectedRow());
  settingFromCode_ = false;
}

QRect BankGrid::cellRect(int row, int column) const { return visualRect(model_.index(row, column)); }

void BankGrid::mousePressEvent(QMouseEvent* e) {
  // startDrag runs later, once the mouse has moved far enough, and needs the row the press began
  // on.
  const QModelIndex at = indexAt(e->position().toPoint());
  pressedRow_ = at.isValid() ? at.row() : -1;
  if (at.isValid() && cellClick) {
    // A right button press is reported as contextual.
    const bool contextual = e->button() == Qt::RightButton;
    // A true answer skips the base press, so the row is not selected and no drag tracking starts.
    if (cellClick(at.row(), at.column(), contextual, e->globalPosition().toPoint())) {
      e->accept();
      return;
    }
  }
  // The base class selects the row and prepares a possible drag.
  QTableView::mousePressEvent(e);
}

void BankGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  const QModelIndex at = indexAt(e->position().toPoint());
  // With a handler set, the base double-click handling is skipped.
  if (at.isValid() && rowDoubleClicked) {
    rowDoubleClicked(at.row());
    e->accept();
    return;
  }
  QTableView::mouseDoubleClickEvent(e);
}

// The offered actions are ignored; a program drag is always a copy.
void BankGrid::startDrag(Qt::DropActions) {
  // No handler, or a press outside any row: no drag.
  if (!dragStarted || pressedRow_ < 0) return;
  const QString marker = dragStarted(pressedRow_);
  // An empty marker refuses the drag.
  if (marker.isEmpty()) return;
  // exec runs until the drop ends; the drag is owned by the grid.
  auto* drag = new QDrag(this);
  drag->setMimeData(ProgramDrag::mimeData(marker));
  drag->exec(Qt::CopyAction);
}

// Enter uses the same test as a move, so a program drag is accepted from its first position.
void BankGrid::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void BankGrid::dragMoveEvent(QDragMoveEvent* e) {
  // a program drag is taken; text or files from elsewhere are not
  if (markerDropped && !ProgramDrag::marker(e->mimeData()).isEmpty()) {
    e->setDropAction(Qt::CopyAction);
    e->accept();
  } else {
    e->ignore();
  }
}

void BankGrid::dropEvent(QDropEvent* e) {
  const QString marker = ProgramDrag::marker(e->mimeData());
  // Checked again at the drop, since a drop can arrive without a prior move.
  if (!markerDropped || marker.isEmpty()) {
    e->ignore();
    return;
  }
  const QModelIndex at = indexAt(e->position().toPoint());
  // -1 when dropped below the last row.
  const int row = at.isValid() ? at.row() : -1;
  e->setDropAction(Qt::CopyAction);
  e->accept();
  // the handler may ask a question and refill lists: not inside the drag's own loop
  const auto handler = markerDropped;
  // The handler is copied, so a later change to markerDropped does not affect this drop. The
  // queued call runs after the drop event returns and is dropped if the grid is deleted first.
  QMetaObject::invokeMethod(this, [handler, marker, row] { handler(marker, row); }, Qt::QueuedConnection);
}
