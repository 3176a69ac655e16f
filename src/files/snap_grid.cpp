/*
 * A table widget for the Snapshots list. It builds four fixed columns and paints its own row bands
 * and column dividers. It hands presses, double clicks, context menus, focus loss, selection
 * changes and Program-cell keystrokes to std::function hooks that its owner sets. Program cells
 * stay read-only until setNameEditable marks one and opens its editor, and setRowTexts rebuilds a
 * row without losing that mark. Printable keys and Return are left unhandled, so they reach the
 * parent window.
 */
#include "files/snap_grid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "controls/canvas.h"
#include "controls/in_place_edit.h"
#include "controls/list_palette.h"
#include "files/send_picture.h"
#include "midi/list_shape.h"

namespace {

// Draws the send picture over the Send cells and tells the grid about every
// keystroke in a Program cell being typed into.
class SnapDelegate : public SendPictureDelegate {
 public:
  explicit SnapDelegate(SnapGrid* grid) : SendPictureDelegate(SnapGrid::SendColumn, grid), grid_(grid) {}

  // An editor that is not a QLineEdit is returned as it came, with no hooks attached.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    auto* editor = qobject_cast<QLineEdit*>(SendPictureDelegate::createEditor(parent, option, index));
    if (!editor) return editor;
    const int row = index.row();
    const int column = index.column();
    // Row and column are captured when the editor opens, so each report names the cell being
    // edited. The editor is the connection's context, so the connection ends with it.
    connect(editor, &QLineEdit::textEdited, editor, [grid = grid_, row, column](const QString& text) {
      if (grid->cellTextChanged) grid->cellTextChanged(row, column, text);
    });
    // The name follows every keystroke, so an edit given up with Escape
    // must put back the name it began with, as the cell does.
    const QString before = index.data().toString();
    // closeEditor fires for every editor of this delegate, so the lambda checks that the closed
    // widget is its own editor. RevertModelCache is the hint for a cancelled edit: "Pad" typed to
    // "Pads" and then escaped reports "Pad" again.
    connect(this, &QAbstractItemDelegate::closeEditor, editor,
            [grid = grid_, editor, row, column, before](QWidget* closed, QAbstractItemDelegate::EndEditHint hint) {
              if (closed == editor && hint == QAbstractItemDelegate::RevertModelCache && grid->cellTextChanged)
                grid->cellTextChanged(row, column, before);
            });
    return editor;
  }

 private:
  SnapGrid* grid_;
};

// Every cell starts enabled and selectable but never editable; only setNameEditable adds editing,
// and only to a Program cell.
QTableWidgetItem* plainItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

SnapGrid::SnapGrid(QWidget* parent) : QTableWidget(0, 4, parent) {
  setObjectName(QStringLiteral("SnGrid"));
  setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category"),
                             QStringLiteral("Send")});
  setFont(controlFont(QStringLiteral("Helvetica"), 12, false));
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->hide();
  ListShape::setRowHeight(*this, RowHeight);
  ListShape::setColumns(*this, {NumberWidth, NameWidth, ListShape::Fill, SendWidth});
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // No click or key opens an editor; only setNameEditable does.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(false);
  setSortingEnabled(false);
  setShowGrid(false);
  setWordWrap(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The palette's base is the odd colour; paintEvent lays the even bands over it.
  applyListPalette(*this, OddRowColour, 0x000000);
  auto* delegate = new SnapDelegate(this);
  setItemDelegate(delegate);
  InPlaceEdit::stopEndingKeys(*this);
  // Each editor closing, whether committed or reverted, reports cellLostFocus.
  connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] {
    if (cellLostFocus) cellLostFocus();
  });
  connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
    if (selectionChanged) selectionChanged();
  });
}

// With single selection of whole rows, the first range is the only one, and its top row is the
// selected row.
int SnapGrid::selectedRow() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// An out-of-range row, a missing cell or non-numeric text gives nullopt: "12" gives 12, and ""
// gives nullopt.
std::optional<int> SnapGrid::numberAt(int row) const {
  const QTableWidgetItem* cell = row >= 0 && row < rowCount() ? item(row, 0) : nullptr;
  bool ok = false;
  const int n = cell ? cell->text().toInt(&ok) : 0;
  if (!ok) return std::nullopt;
  return n;
}

QRect SnapGrid::cellRect(int row, int column) const { return visualRect(model()->index(row, column)); }

void SnapGrid::setRowTexts(int row, const QString& number, const QString& name, const QString& category) {
  if (row < 0 || row >= rowCount()) return;
  // The editable flag is read before the items are replaced, because new items carry no such flag.
  // It is put back afterwards, so a row being renamed stays editable.
  const bool editable = isNameEditable(row);
  setItem(row, 0, plainItem(number));
  setItem(row, NameColumn, plainItem(name));
  setItem(row, CategoryColumn, plainItem(category));
  setItem(row, SendColumn, plainItem(QString()));
  if (editable) item(row, NameColumn)->setFlags(item(row, NameColumn)->flags() | Qt::ItemIsEditable);
}

void SnapGrid::setNameEditable(int row, bool editable) {
  QTableWidgetItem* cell = row >= 0 && row < rowCount() ? item(row, NameColumn) : nullptr;
  if (!cell) return;
  cell->setFlags(editable ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
  // Unticking only removes the flag; ticking also opens the name editor through InPlaceEdit.
  if (editable) InPlaceEdit::openNameEditor(*this, model()->index(row, NameColumn));
}

bool SnapGrid::isNameEditable(int row) const {
  const QTableWidgetItem* cell = row >= 0 && row < rowCount() ? item(row, NameColumn) : nullptr;
  return cell && (cell->flags() & Qt::ItemIsEditable);
}

void SnapGrid::mousePressEvent(QMouseEvent* e) {
  const QModelIndex at = indexAt(e->position().toPoint());
  const bool contextual = e->button() == Qt::RightButton;
  // The owner sees every press first, with row and column -1 below the rows. Returning true
  // swallows the press, so the list neither selects nor starts anything.
  if (cellClick && cellClick(at.isValid() ? at.row() : -1, at.isValid() ? at.column() : -1, contextual)) {
    e->accept();
    return;
  }
  QTableWidget::mousePressEvent(e);
}

void SnapGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  // The base runs first, so the selection is settled before doubleClicked. The hook is called only
  // for a double click on a cell.
  QTableWidget::mouseDoubleClickEvent(e);
  if (indexAt(e->position().toPoint()).isValid() && doubleClicked) doubleClicked();
}

void SnapGrid::contextMenuEvent(QContextMenuEvent* e) {
  if (contextMenu) contextMenu(e->globalPos());
  // The event is accepted even with no hook, so it never travels on to the parent.
  e->accept();
}

void SnapGrid::keyPressEvent(QKeyEvent* e) {
  // Typed characters go on to the window, which plays them as notes; the
  // list keeps only its moving keys.
  const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint();
  if (typed || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Ignoring the key passes it to the parent window. Return and Enter go the same way, so the
    // window, not the list, decides what they do.
    e->ignore();
    return;
  }
  QTableWidget::keyPressEvent(e);
}

void SnapGrid::focusOutEvent(QFocusEvent* e) {
  QTableWidget::focusOutEvent(e);
  // the cell being typed into takes the focus from the list: that is no loss
  const QWidget* now = QApplication::focusWidget();
  // Focus that moved into the list's own editor does not count as a loss.
  if (now && isAncestorOf(now)) return;
  if (lostFocus) lostFocus();
}

void SnapGrid::paintEvent(QPaintEvent* e) {
  {
    // The painter is scoped so it ends before the base class paints the same viewport over the
    // bands.
    QPainter p(viewport());
    // top is the first row's viewport position; it goes negative when the list is scrolled, and
    // with no rows it is 0.
    const int top = rowCount() > 0 ? rowViewportPosition(0) : 0;
    const int height = viewport()->height();
    // k starts at the first band still visible. Bands continue past the last row down to the
    // viewport's bottom. For example, top -45 gives k = 45/20 = 2, and that band is drawn at y =
    // -5.
    for (int k = top < 0 ? -top / RowHeight : 0; top + k * RowHeight < height; ++k)
      p.fillRect(0, top + k * RowHeight, viewport()->width(), RowHeight, rgb(bandColour(k)));
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine));
    // A dotted divider sits at the right edge of each column except the last.
    for (int c = 0; c < columnCount() - 1; ++c) {
      const int x = columnViewportPosition(c) + columnWidth(c) - 1;
      p.drawLine(x, 0, x, height);
    }
  }
  QTableWidget::paintEvent(e);
}
