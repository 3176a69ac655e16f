/*
 * Keeps a list of program numbers and names and shows them in a two-column table view that the
 * view itself owns. OffspringModel stores the rows, the selected row and the font used for the
 * name column. OffspringList pushes its selection into the model so the selected row takes its
 * text colour. A press on a heading goes through sortByHeading, which works out the new order and
 * has the model reorder its rows. Drags out are built by the owner's dragRow callback. Drops are
 * taken only after takeProgramDrops, on the rows and on the heading alike, and keys other than
 * navigation go on to the window.
 */
#include "tools/offspring_list.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>
#include <numeric>

#include "banks/program_drag.h"
#include "base/fit_font.h"
#include "controls/canvas.h"
#include "controls/list_palette.h"
#include "midi/list_shape.h"

namespace {

constexpr uint32_t Background = 0x000000;
constexpr uint32_t SelectedText = 0x000000;

}  // namespace

OffspringModel::OffspringModel(QString nameHeading, uint32_t textColour, QObject* parent)
    : QAbstractTableModel(parent), nameHeading_(std::move(nameHeading)), textColour_(textColour) {}

int OffspringModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: only the invalid root has rows, so a valid parent (a cell) has none.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OffspringModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant OffspringModel::data(const QModelIndex& index, int role) const {
  // row() returns null for any index out of range, so a stale or invalid index gives an empty
  // QVariant for every role.
  const OffspringRow* r = row(index.row());
  if (!r) return {};
  switch (role) {
    case Qt::DisplayRole: return index.column() == 0 ? numberText(r->number) : r->name;
    // The colour follows selected_, not the view's selection, which is why setSelectedRow must
    // emit ForegroundRole changes for the old and new rows.
    case Qt::ForegroundRole: return rgb(index.row() == selected_ ? SelectedText : textColour_);
    case Qt::BackgroundRole: return rgb(Background);
    case Qt::FontRole: {
      if (index.column() != 1) return {};
      // Only the name column gets a font of its own; an empty result leaves the cell in the view's
      // font.
      const std::optional<QFont> font = ShellText::wholeTextFont(nameFont_, r->name, nameRoom_);
      return font ? QVariant(*font) : QVariant();
    }
    default: return {};
  }
}

QVariant OffspringModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QStringLiteral("No.") : nameHeading_;
}

Qt::ItemFlags OffspringModel::flags(const QModelIndex& index) const {
  // The invalid index stands for the space outside the rows; marking it drop-enabled lets a drop
  // land below the last row.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void OffspringModel::sort(int column, Qt::SortOrder order) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Sorts a list of row positions rather than the rows themselves, so newRowOf can map each old
  // row to its new place for both selected_ and the persistent indexes. Ties fall back to the
  // number: with numbers 3, 1, 2 named B, A, B, sorting by name ascending gives 1, 2, 3.
  std::vector<size_t> order_(rows_.size());
  std::iota(order_.begin(), order_.end(), 0);
  const auto less = [&](size_t a, size_t b) {
    const OffspringRow& x = rows_[a];
    const OffspringRow& y = rows_[b];
    if (column == 1 && x.name != y.name) return x.name < y.name;
    return x.number < y.number;
  };
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    // Descending swaps the arguments, so names that are equal then come in falling number order
    // too.
    return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
  });
  std::vector<OffspringRow> sortedRows;
  std::vector<int> newRowOf(rows_.size());
  for (size_t i = 0; i < order_.size(); ++i) {
    sortedRows.push_back(rows_[order_[i]]);
    newRowOf[order_[i]] = static_cast<int>(i);
  }
  // The bounds check skips -1, meaning no row is selected.
  if (selected_ >= 0 && static_cast<size_t>(selected_) < newRowOf.size()) selected_ = newRowOf[static_cast<size_t>(selected_)];
  rows_ = std::move(sortedRows);
  // The view keeps its selection and current index as persistent indexes; remapping them keeps the
  // highlight on the same program after the re-sort.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex& i : before)
    after.push_back(index(newRowOf[static_cast<size_t>(i.row())], i.column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void OffspringModel::setRows(std::vector<OffspringRow> rows) {
  beginResetModel();
  // Old positions mean nothing in a new set of rows, so the model selection is dropped along with
  // them.
  rows_ = std::move(rows);
  selected_ = -1;
  endResetModel();
}

void OffspringModel::appendRow(OffspringRow row) {
  // A new row always goes at the end, whatever order the rows were last sorted in.
  const int at = rowCount();
  beginInsertRows({}, at, at);
  rows_.push_back(std::move(row));
  endInsertRows();
}

const OffspringRow* OffspringModel::row(int r) const {
  if (r < 0 || r >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<size_t>(r)];
}

void OffspringModel::setSelectedRow(int r) {
  // Both the old and the new row repaint; row() skips -1 and positions out of range.
  if (r == selected_) return;
  const int old = selected_;
  selected_ = r;
  if (row(old)) emit dataChanged(index(old, 0), index(old, 1), {Qt::ForegroundRole});
  if (row(r)) emit dataChanged(index(r, 0), index(r, 1), {Qt::ForegroundRole});
}

void OffspringModel::fitNames(const QFont& font, int room) {
  // Returning early when nothing changed avoids repainting the whole name column on every resize
  // signal that does not change the room.
  if (font == nameFont_ && room == nameRoom_) return;
  nameFont_ = font;
  nameRoom_ = room;
  if (rowCount() > 0) emit dataChanged(index(0, 1), index(rowCount() - 1, 1), {Qt::FontRole});
}

// Field width 3 with '0' fill pads short numbers, so 7 gives "007" and 42 gives "042". The width
// is a minimum, so 1000 stays "1000".
QString OffspringModel::numberText(int number) { return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); }

OffspringList::OffspringList(const QString& nameHeading, uint32_t textColour, QWidget* parent)
    : QTableView(parent), model_(nameHeading, textColour) {
  // setModel creates the selection model, so it has to come before the selectionChanged connection
  // below.
  setModel(&model_);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  verticalHeader()->hide();
  ListShape::setRowHeight(*this, RowHeight);
  horizontalHeader()->setFixedHeight(HeadingHeight);
  setNumberWidth(numberWidth_);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { sortByHeading(column); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
    // Widening or narrowing the name column changes the room each name must fit, so the fonts are
    // worked out again.
    if (column == 1) model_.fitNames(font(), ListShape::textRoom(*this, 1));
  });
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setShowGrid(false);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  applyListPalette(*this, Background, SelectedText);

  connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
    // A refill keeps the number column's width, which setColumns applies again after the reset.
    setNumberWidth(numberWidth_);
    // Refilled in number order: no heading's order holds any more, and the
    // next press on a heading starts afresh.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(false);
    lastColumn_ = -1;
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // Passes the view's single selected row to the model so that row's text colour changes.
    model_.setSelectedRow(selectedRow());
    if (selectionChanged) selectionChanged();
  });
}

int OffspringList::selectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  // With SingleSelection there is at most one selected row; -1 means none.
  return rows.isEmpty() ? -1 : rows.first().row();
}

std::optional<int> OffspringList::numberAt(int row) const {
  const OffspringRow* r = model_.row(row);
  if (!r) return std::nullopt;
  return r->number;
}

void OffspringList::setNumberWidth(int width) {
  numberWidth_ = width;
  ListShape::setColumns(*this, {width, ListShape::Fill});
}

QRect OffspringList::cellRect(int row, int column) const { return visualRect(model_.index(row, column)); }

void OffspringList::sortByHeading(int column) {
  if (headerPressed) headerPressed(column);
  // The order turns only on a second press of the same column while ascending; any other press
  // starts ascending. The initial descending order and column -1 make the first press ascending.
  // For example, pressing column 1 three times gives ascending, descending, ascending, and
  // pressing column 0 next gives ascending.
  lastOrder_ = column == lastColumn_ && lastOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  lastColumn_ = column;
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(column, lastOrder_);
  model_.sort(column, lastOrder_);
  if (sorted) sorted();
}

void OffspringList::mousePressEvent(QMouseEvent* e) {
  if (mouseDown) mouseDown();
  QTableView::mousePressEvent(e);
}

void OffspringList::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    // Only navigation keys move the selection here.
    case Qt::Key_End: QTableView::keyPressEvent(e); return;
    // An ignored key goes on to the parent window.
    default: e->ignore();  // the window plays it
  }
}

void OffspringList::startDrag(Qt::DropActions) {
  // The drag uses the current index, which single-row selection keeps on the pressed row.
  const int row = currentIndex().row();
  if (!dragRow || row < 0) return;
  auto* data = new QMimeData;
  if (!dragRow(row, *data)) {
    // A refused drag leaves the data unowned, so it is deleted here. Once passed to setMimeData,
    // the drag owns it.
    delete data;
    return;
  }
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // Only a copy is offered, so a drag never removes a row from this list.
  drag->exec(Qt::CopyAction);
}

void OffspringList::takeProgramDrops(std::function<void(const QMimeData&)> handler) {
  dropObject_ = std::move(handler);
  setAcceptDrops(true);
  // The list starts as DragOnly, so it accepts drops only from here on.
  setDragDropMode(QAbstractItemView::DragDrop);
  horizontalHeader()->setAcceptDrops(true);
  horizontalHeader()->installEventFilter(this);
}

bool OffspringList::eventFilter(QObject* watched, QEvent* e) {
  if (watched == horizontalHeader()) {
    switch (e->type()) {
      // Heading events go to the view's own handlers, so the same test applies there; returning
      // true keeps the heading from handling them itself.
      case QEvent::DragEnter: dragEnterEvent(static_cast<QDragEnterEvent*>(e)); return true;
      case QEvent::DragMove: dragMoveEvent(static_cast<QDragMoveEvent*>(e)); return true;
      case QEvent::Drop: dropEvent(static_cast<QDropEvent*>(e)); return true;
      default: break;
    }
  }
  return QTableView::eventFilter(watched, e);
}

bool OffspringList::takesDrag(const QMimeData* data) const {
  // Without a handler, no drop is taken, whatever its type.
  return dropObject_ && data && data->hasFormat(ProgramDrag::mimeType());
}

void OffspringList::dragEnterEvent(QDragEnterEvent* e) {
  if (takesDrag(e->mimeData()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void OffspringList::dragMoveEvent(QDragMoveEvent* e) {
  if (takesDrag(e->mimeData()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void OffspringList::dropEvent(QDropEvent* e) {
  if (!takesDrag(e->mimeData())) {
    e->ignore();
    return;
  }
  // The drop is accepted before the handler runs, so the handler sees data that has already been
  // taken.
  e->acceptProposedAction();
  dropObject_(*e->mimeData());
}
