/*
 * Runs the phantom program banks window: a list of banks, with each bank's file and path, above a
 * grid of the shown bank's slots. The bank data lives in Phantom_Module. The constructor hands
 * that module callbacks in P::view, through which it redraws slot and path rows, selects a bank
 * row, asks about saving and tells the user things; each callback reaches the window only while
 * one exists. The user's choices go the other way: choosing a bank row calls ChangePhanBank, grid
 * clicks set PhantomProg and change names or categories, and edits mark the bank modified. One
 * shared window exists at a time; closing it hides it, and the path list is written once when the
 * program quits.
 */
#include "files/phan_snd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "banks/program_grids.h"
#include "base/fit_font.h"
#include "base/mesq.h"
#include "base/name_text.h"
#include "base/problem_report.h"
#include "base/resources/pictures.h"
#include "controls/in_place_edit.h"
#include "core/banks/bank_texts.h"
#include "core/files/library_file.h"
#include "core/files/phantom_module.h"
#include "core/library/category_names.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "core/sysex/ziz_midi_module.h"
#include "editor/editor_wiring.h"
#include "files/phan_bar.h"
#include "files/send_picture.h"
#include "midi/computer_keyboard_piano.h"
#include "midi/list_shape.h"
#include "midi/program_send.h"

namespace D = Declaration_Module;
namespace P = Phantom_Module;

namespace {

constexpr int ListLeft = 8;
// The grid starts just below the path list, which sits at y 30 and is 93 high: 30 + 93 = 123.
constexpr int GridTop = 124;
constexpr int BottomMargin = 16;
// How long a "Sent:" status stays before the single-shot timer clears it.
constexpr int StatusMs = 1000;
constexpr QRgb EvenRow = 0xF1F6FE;
constexpr int RowHeight = 18;
// the path list's columns are the first three: "Bank", "File", "Path"
enum GridColumn { NumberColumn, ProgramColumn, CategoryColumn, SendColumn };

// Deletes any window and drops a test's category chooser. The QPointer in instance() goes null
// with the deleted window, so shared() builds a fresh one.
ProgramState::Registration reg{[] {
  delete PhanSnd::existing();
  PhanSnd::categoryChooser() = nullptr;
}};

// A renamed category shows its new name on the rows of its programs in the
// bank shown.
[[maybe_unused]] const int categoryListener = CategoryNames::listen([](int category) {
  // Only the bank shown is redrawn, and only for slots holding a program of the renamed category.
  // With no window, or no valid bank shown, there is nothing to do.
  PhanSnd* w = PhanSnd::existing();
  const int bank = P::mPhantomBank;
  if (!w || !P::validBank(bank)) return;
  for (int slot = 0; slot < P::SlotCount; ++slot)
    if (!P::isEmpty(bank, slot) && P::slot(bank, slot)->Cat() == category) w->PhanList(bank, slot);
});

QFont sized(const QString& family, int pixels) {
  QFont f(family);
  f.setPixelSize(pixels);
  return f;
}

QPushButton* button(const QString& text, QWidget* parent, QRect place) {
  auto* b = new QPushButton(text, parent);
  b->setFont(sized(b->font().family(), 11));
  b->setGeometry(place);
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::NoFocus);  // typed keys belong to the window (the piano)
  return b;
}

// Bytes pass one for one as Latin-1 characters. The length is given, so embedded zero bytes are
// kept.
QString latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// The category menu at the mouse: the chosen category, -1 when dismissed.
int pickCategory() {
  QStringList items;
  for (const std::string& item : BankTexts::categoryMenuItems()) items << latin1(item);
  return Program_Module::PopMenu(items, QCursor::pos());
}

// "000" .. "127"
QString threeDigits(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// A list with the window's shared look: banded rows 18 high, no sorting, no
// drags, columns of fixed widths but the Category or Path column, which takes
// the rest.
void shapeList(PhantomList* list, const QStringList& headings, const QFont& font) {
  list->setColumnCount(static_cast<int>(headings.size()));
  list->setHorizontalHeaderLabels(headings);
  list->setFont(font);
  list->verticalHeader()->hide();
  ListShape::setRowHeight(*list, RowHeight);
  list->horizontalHeader()->setSectionsClickable(false);  // never sorted: row r is bank or slot r
  list->setSortingEnabled(false);
  // The grid's four columns take all four widths. The path list's three columns keep {38, 160,
  // Fill}, so its Path column takes the rest.
  std::vector<int> widths{38, 160, ListShape::Fill, 55};
  widths.resize(static_cast<size_t>(list->columnCount()));
  ListShape::setColumns(*list, widths);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setDragEnabled(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setGridStyle(Qt::DotLine);
  list->setWordWrap(false);
}

// Every cell gets a fresh item, with the label in the first column only, and rows alternate with
// row 0 banded. Items lack ItemIsEditable, so a name can be edited only where LPrGrid_DoubleClick
// adds that flag.
void addRows(PhantomList* list, int count, const std::function<QString(int)>& label) {
  list->setRowCount(count);
  for (int r = 0; r < count; ++r) {
    const QBrush band = r % 2 == 0 ? QBrush(QColor(EvenRow)) : QBrush(Qt::white);
    for (int c = 0; c < list->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(c == 0 ? label(r) : QString());
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      item->setBackground(band);
      list->setItem(r, c, item);
    }
  }
}

}  // namespace

// ---- the lists' mouse ----

void PhantomList::mousePressEvent(QMouseEvent* e) {
  // Row -1 stands for a press below the last row.
  const QModelIndex at = indexAt(e->position().toPoint());
  const bool contextual = e->button() == Qt::RightButton ||
                          (e->button() == Qt::LeftButton && (e->modifiers() & Qt::MetaModifier));
  // A press that cellClick claims is not passed on, so no selection change follows. A right press
  // gets its menu from contextMenuEvent, so only the Meta-modified left press opens the menu here.
  if (cellClick && cellClick(at.isValid() ? at.row() : -1, at.column(), contextual)) {
    if (contextual && e->button() == Qt::LeftButton && contextMenu) contextMenu(e->globalPosition().toPoint());
    e->accept();
    return;
  }
  QTableWidget::mousePressEvent(e);
}

void PhantomList::contextMenuEvent(QContextMenuEvent* e) {
  if (contextMenu) contextMenu(e->globalPos());
  e->accept();
}

void PhantomList::focusOutEvent(QFocusEvent* e) {
  QTableWidget::focusOutEvent(e);
  // LPrGrid uses this to make a name cell read-only again once an in-place edit loses focus.
  if (focusLost) focusLost();
}

// ---- the window ----

QPointer<PhanSnd>& PhanSnd::instance() {
  // A QPointer turns null when the window is deleted, so existing() then gives nullptr and
  // shared() builds a new window.
  static QPointer<PhanSnd> w;
  return w;
}

PhanSnd* PhanSnd::shared() {
  if (!instance()) {
    new PhanSnd;  // known as the shared window from its first line: its opening already fills it
    instance()->show();  // visible from its creation
  }
  return instance();
}

PhanSnd* PhanSnd::existing() { return instance().data(); }

std::function<int()>& PhanSnd::categoryChooser() {
  static std::function<int()> choose;
  return choose;
}

PhanSnd::PhanSnd() {
  // Set before anything else, because Event_Open at the end of the constructor makes
  // Phantom_Module call the view callbacks, and those find the window only through existing().
  instance() = this;
  setObjectName(QStringLiteral("PhanSnd"));
  setWindowTitle(QStringLiteral("Phantom Program Banks"));
  bar_ = new PhanBar(this);
  setMenuBar(bar_);
  page_ = new QWidget(this);
  setCentralWidget(page_);
  const int barHeight = bar_->sizeHint().height();
  // The sizes add the menu bar's height, so the area below the bar starts at 460 by 384 and can
  // shrink to 300 by 120.
  setMinimumSize(300, 120 + barHeight);
  setMaximumSize(32000, 32000);
  resize(460, 384 + barHeight);

  buildLists(page_);
  PushButton1 = button(QStringLiteral("Edit"), page_, QRect(163, 3, 63, 20));
  // Edit is the default button, which keyPressEvent clicks on Return or Enter.
  PushButton1->setDefault(true);
  connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
  Stat = new QLabel(QStringLiteral("-"), page_);
  Stat->setFont(sized(Stat->font().family(), 11));
  Stat->setGeometry(234, 3, 219, 20);
  TimerStat = new QTimer(this);
  TimerStat->setInterval(StatusMs);
  TimerStat->setSingleShot(true);
  connect(TimerStat, &QTimer::timeout, this, [this] { TimerStat_Action(); });
  AddBT = button(QStringLiteral("Add Current Program"), page_, QRect(8, 3, 147, 20));
  connect(AddBT, &QPushButton::clicked, this, [this] { AddBT_Action(); });

  // Each callback goes through existing() rather than capturing this, so once the window is
  // deleted the module's calls do nothing.
  P::View& view = P::view();
  view.slotRow = [](int bank, int slot) {
    if (PhanSnd* w = existing()) w->PhanList(bank, slot);
  };
  view.pathRow = [](int row) {
    if (PhanSnd* w = existing()) w->showPathRow(row);
  };
  view.selectRow = [](int row) {
    if (PhanSnd* w = existing()) w->pathList->selectRow(row);
  };
  // Returns the box's answer as it is left in D::OKSelect.
  view.askSave = [](const std::string& question) {
    QuestionBox::MOKBox(latin1(question));
    return D::OKSelect;
  };
  view.tell = [](const std::string& text) { ProblemReport::show(text); };
  // The path list is kept when the program really ends, not when the window hides.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { Event_Close(); });

  AddMenuHandlers();
  Event_Open();
}

void PhanSnd::buildLists(QWidget* page) {
  LPrGrid = new PhantomList(page);
  LPrGrid->setObjectName(QStringLiteral("LPrGrid"));
  LPrGrid->setGeometry(ListLeft, GridTop, 445, 254);
  shapeList(LPrGrid, {QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category"), QStringLiteral("Send")},
            sized(QStringLiteral("Helvetica"), 11));
  // Extended selection lets several slots be selected at once.
  LPrGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LPrGrid->setShowGrid(true);
  LPrGrid->setItemDelegate(new SendPictureDelegate(SendColumn, LPrGrid));
  InPlaceEdit::stopEndingKeys(*LPrGrid);
  LPrGrid->cellClick = [this](int row, int column, bool contextual) {
    return LPrGrid_CellClick(row, column, contextual);
  };
  LPrGrid->contextMenu = [this](const QPoint& at) {
    QMenu menu(this);
    for (const MenuEntry& entry : LPrGrid_ConstructContextualMenu()) {
      if (entry.text == QLatin1String("-")) {
        menu.addSeparator();
        continue;
      }
      menu.addAction(ProgramGrids::menuText(entry.text.toStdString()))->setData(entry.tag);
    }
    // Each entry's tag travels in its action's data. A dismissed menu returns no action, and
    // nothing runs.
    if (const QAction* chosen = menu.exec(at)) LPrGrid_ContextualMenuAction(chosen->data().toInt());
  };
  LPrGrid->focusLost = [this] { LPrGrid_LostFocus(); };
  connect(LPrGrid, &QTableWidget::cellDoubleClicked, this, [this] { LPrGrid_DoubleClick(); });
  connect(LPrGrid, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { LPrGrid_CellTextChange(item->row(), item->column()); });

  pathList = new PhantomList(page);
  pathList->setObjectName(QStringLiteral("pathList"));
  pathList->setGeometry(ListLeft, 30, 445, 93);
  shapeList(pathList, {QStringLiteral("Bank"), QStringLiteral("File"), QStringLiteral("Path")},
            sized(font().family(), 12));
  // Single selection keeps one bank chosen; only selection changes reach the module.
  pathList->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(pathList, &QTableWidget::itemSelectionChanged, this, [this] { pathList_Change(); });
}

void PhanSnd::Event_Open() {
  // No bank counts as shown until a selection picks one, so PhanList ignores slot redraws in the
  // meantime.
  P::mPhantomBank = -1;
  Event_Resized();
  // The rows exist before ReadWritePHAN("R") loads the saved paths, because showPathRow skips a
  // row that has no items. Path rows read "1.", "2." and so on; slot rows run from "S001" up.
  addRows(pathList, P::BankCount, [](int r) { return QString::number(r + 1) + QLatin1Char('.'); });
  addRows(LPrGrid, P::SlotCount, [](int r) { return QLatin1Char('S') + threeDigits(r + 1); });
  P::ReadWritePHAN("R");
  // Selecting row 0 triggers pathList_Change, which shows bank 0 unless GONOT is set.
  pathList->selectRow(0);
}

void PhanSnd::Event_Resized() {
  // The guard covers calls made before buildLists has created the lists.
  if (!LPrGrid || !pathList) return;
  const QSize area = page_->size();
  // With the page 384 high, the grid gets 384 - 124 - 16 = 244. With the page 460 wide, the path
  // list gets 460 - 2 * 8 = 444, and the grid matches that width. std::max keeps both sizes from
  // going negative in a tiny window.
  LPrGrid->resize(LPrGrid->width(), std::max(0, area.height() - LPrGrid->y() - BottomMargin));
  pathList->resize(std::max(0, area.width() - 2 * pathList->x()), pathList->height());
  LPrGrid->resize(pathList->width(), LPrGrid->height());
}

void PhanSnd::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  Event_Resized();
}

void PhanSnd::PhanList(int bank, int slot) {
  // Only the shown bank's rows are drawn; updates for other banks are dropped.
  if (bank != P::mPhantomBank || !P::validSlot(slot) || !LPrGrid->item(slot, ProgramColumn)) return;
  const QSignalBlocker quiet(LPrGrid);  // our own writes are no renaming
  const ProgramRef p = P::isEmpty(bank, slot) ? nullptr : P::slot(bank, slot);
  QTableWidgetItem* name = LPrGrid->item(slot, ProgramColumn);
  name->setText(ProgramGrids::rowName(p.get()));
  // A name of wide letters is drawn smaller rather than cut.
  const auto whole = ShellText::wholeTextFont(LPrGrid->font(), name->text(), ListShape::textRoom(*LPrGrid, ProgramColumn));
  // An empty QVariant clears the font role, so the cell returns to the list's font when no smaller
  // font is given.
  name->setData(Qt::FontRole, whole ? QVariant(*whole) : QVariant());
  LPrGrid->item(slot, CategoryColumn)->setText(ProgramGrids::rowCategory(p.get()));
}

void PhanSnd::showPathRow(int row) {
  // Column 1 takes the file name that GetFileName makes from the path; column 2 takes the path
  // itself.
  if (!P::validBank(row) || !pathList->item(row, 2)) return;
  const std::string& path = P::BankPaths[static_cast<size_t>(row)];
  pathList->item(row, 1)->setText(QString::fromStdString(ZIZ_FileL_Module::GetFileName(path)));
  pathList->item(row, 2)->setText(QString::fromStdString(path));
}

void PhanSnd::pathList_Change() {
  const QList<QTableWidgetItem*> chosen = pathList->selectedItems();
  if (Declarations::GONOT || chosen.isEmpty()) return;
  const QTableWidgetItem* number = pathList->item(chosen.first()->row(), 0);
  bool ok = false;
  // The bank comes from the row's label: "3." loses its dot to give "3", and 3 minus 1 gives bank
  // 2. A label that does not parse leaves ok false, and the bank does not change.
  const int bank = number ? number->text().chopped(1).toInt(&ok) - 1 : -1;
  if (ok) P::ChangePhanBank(bank);
}

bool PhanSnd::LPrGrid_CellClick(int row, int column, bool contextual) {
  if (Declarations::GONOT || row < 0 || row >= LPrGrid->rowCount()) return false;
  // The slot comes from the label: "S005" drops its first character to give "005", and 5 minus 1
  // gives slot 4.
  const int slot = LPrGrid->item(row, NumberColumn)->text().mid(1).toInt() - 1;
  if (!P::validSlot(slot)) return false;
  // PhantomProg is set before the contextual return, so the context menu that follows acts on this
  // slot.
  P::PhantomProg = slot;
  // Returning true consumes the press and leaves the selection as it is.
  if (contextual) return true;
  const int bank = P::PhantomBank;
  const ProgramRef p = P::slot(bank, slot);
  if (P::isEmpty(bank, slot)) return false;
  if (column == CategoryColumn) {
    // A chooser installed by tests answers in place of the menu. A negative answer leaves the
    // category unchanged.
    const int category = categoryChooser() ? categoryChooser()() : pickCategory();
    if (category >= 0) {
      p->SetCat(category);
      PhanList(bank, slot);
      P::markModified(bank);
    }
  } else if (column == SendColumn) {
    // GONOT stays set while the program is sent, so pathList_Change and this click handler return
    // early during the send.
    const Declarations::GonotGuard quiet;
    TimerStat->start();
    Stat->setText(QStringLiteral("Sent: ") + NameText::shown(p->Name()));
    ProgramSend::Send_Edit_Program(*p, D::LIVEEDIT);
  }
  // Every non-contextual click on a filled slot ends here. Returning false lets the base class
  // select the clicked row.
  Key_Piano_Module::Set_Silence();
  return false;
}

void PhanSnd::LPrGrid_DoubleClick() {
  const int r = LPrGrid->currentRow();
  // Only a selected row with a program in its slot opens its name for editing.
  if (r < 0 || !LPrGrid->item(r, 0)->isSelected() || P::isEmpty(P::PhantomBank, r)) return;
  // lastRow tells LPrGrid_LostFocus which cell to make read-only again.
  lastRow = r;
  QTableWidgetItem* cell = LPrGrid->item(r, ProgramColumn);
  {
    // Changing flags emits itemChanged; the blocker keeps that from reaching
    // LPrGrid_CellTextChange as a rename.
    const QSignalBlocker quiet(LPrGrid);
    cell->setFlags(cell->flags() | Qt::ItemIsEditable);
  }
  InPlaceEdit::openNameEditor(*LPrGrid, LPrGrid->model()->index(r, ProgramColumn));
}

void PhanSnd::LPrGrid_CellTextChange(int row, int column) {
  if (column != ProgramColumn || P::isEmpty(P::PhantomBank, row)) return;
  // Stored as the instrument keeps names (the first 16 characters, padded);
  // the cell shows what was typed.
  const std::string name = ZIZ_MIDI_Module::Format_Name(LPrGrid->item(row, column)->text().toLatin1().toStdString());
  const ProgramRef p = P::slot(P::PhantomBank, row);
  if (p->Name() == name) return;  // an edit that ends as it began changes nothing
  p->SetName(name);
  // A renamed slot is an edit like any other: a bank switch must ask first.
  P::markModified(P::PhantomBank);
}

void PhanSnd::LPrGrid_LostFocus() {
  // If no item is found at lastRow, there is nothing to change.
  if (QTableWidgetItem* cell = LPrGrid->item(lastRow, ProgramColumn)) {
    const QSignalBlocker quiet(LPrGrid);
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
  }
}

std::vector<PhanSnd::MenuEntry> PhanSnd::LPrGrid_ConstructContextualMenu() const {
  const int b = P::PhantomBank;
  const int s = P::PhantomProg;
  const bool empty = P::isEmpty(b, s);
  const ProgramRef p = P::slot(b, s);
  // The label is the three-digit slot number and, for a filled slot, the shown program name.
  const QString label = threeDigits(s) + QLatin1Char(' ') + (empty || !p ? QString() : NameText::shown(p->Name()));
  auto clipName = [](int i) {
    const ProgramRef& c = D::COPY_PRG[static_cast<size_t>(i)];
    return c ? NameText::shown(c->Name()) : QString();
  };
  QString paste = QStringLiteral("Paste");
  // One copied program adds its name; several add the first and last names joined by "...".
  if (D::COPY_PROG_COUNT == 1) paste += QLatin1Char(' ') + clipName(0);
  if (D::COPY_PROG_COUNT > 1) paste += QLatin1Char(' ') + clipName(0) + QStringLiteral("...") + clipName(D::COPY_PROG_COUNT - 1);
  // Tags 1 to 4 are dispatched by LPrGrid_ContextualMenuAction; the "-" entry with tag 0 becomes a
  // separator.
  return {{empty ? QStringLiteral("Copy") : QStringLiteral("Copy ") + label, 1},
          {paste, 2},
          {empty ? QStringLiteral("Rename") : QStringLiteral("Rename ") + label, 3},
          {QStringLiteral("-"), 0},
          {QStringLiteral("Initialize ") + label, 4}};
}

void PhanSnd::LPrGrid_ContextualMenuAction(int tag) {
  switch (tag) {
    case 1: mnuCopy(); break;
    case 2: mnuPaste(); break;
    case 3: mnuRename(); break;
    case 4: mnuInit(); break;
    default: break;
  }
}

void PhanSnd::PushButton1_Action() {
  const int b = P::PhantomBank;
  const int s = P::PhantomProg;
  // An empty slot leaves the window as it is.
  if (P::isEmpty(b, s)) return;
  {
    // GONOT is set only for the send; the guard releases it before the window hides and the editor
    // shows.
    const Declarations::GonotGuard quiet;
    ProgramSend::Send_Edit_Program(*P::slot(b, s), true);
  }
  hide();
  EditorWiring::showEditor();
}

void PhanSnd::TimerStat_Action() { Stat->setText(QString()); }

bool PhanSnd::Event_KeyDown(const QString& key) {
  // Typed keys play notes on the computer keyboard piano. Returning false leaves the key counted
  // as unhandled.
  Key_Piano_Module::PlayNoteON(key);
  return false;
}

bool PhanSnd::Event_CancelClose(bool appQuitting) {
  // When the application is quitting, the close goes ahead. Otherwise the window hides, and
  // returning true makes closeEvent ignore the close, so the window and its state are kept.
  if (appQuitting) return false;
  hide();
  return true;
}

void PhanSnd::Event_Close() {
  // Both aboutToQuit and an accepted closeEvent call this; the flag makes sure the path list is
  // written only once.
  if (pathListWritten_) return;
  pathListWritten_ = true;
  P::ReadWritePHAN("W");
}

void PhanSnd::closeEvent(QCloseEvent* e) {
  // closingDown tells a close during shutdown apart from a user's close.
  const bool quitting = QCoreApplication::closingDown();
  if (Event_CancelClose(quitting)) {
    e->ignore();
    return;
  }
  Event_Close();
  e->accept();
}

void PhanSnd::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    PushButton1->click();  // the window's default button
    return;
  }
  // Other keys go to the piano and are then ignored, so the key event goes on to the parent
  // widget.
  Event_KeyDown(e->text());
  e->ignore();
}
