/*
 * Runs the single Snapshots window: one row per snapshot in QSnapShots, where a snapshot is sent,
 * opened in the editor, given a category, renamed, copied or pasted. SnapGrid's callbacks are
 * routed to the SnGrid_* methods; CurSnap holds the snapshot of the row last clicked or selected,
 * and lastrow the row whose name was made editable. Closing only hides the window unless the
 * application is quitting. A ProgramState registration deletes the window, and a category listener
 * redraws rows whose category name changes.
 */
#include "files/snap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "banks/mod_pop.h"
#include "banks/program_grids.h"
#include "banks/renwin.h"
#include "base/name_text.h"
#include "controls/canvas.h"
#include "core/library/category_names.h"
#include "core/library/program_clipboard.h"
#include "core/library/snapshot_list.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "editor/editor_wiring.h"
#include "files/file_dialogs.h"
#include "files/snap_grid.h"
#include "midi/computer_keyboard_piano.h"
#include "midi/program_send.h"

namespace D = Declaration_Module;
namespace S = QSnapShots;

namespace {

// Deleting clears the QPointer in instance(), so the next shared() builds a fresh window; with no
// window this deletes nothing.
ProgramState::Registration reg{[] { delete SNAP::existing(); }};

// A renamed category shows its new name on the rows of its snapshots.
[[maybe_unused]] const int categoryListener = CategoryNames::listen([](int category) {
  // Only an existing window is redrawn, and only the rows of snapshots in the renamed category.
  if (SNAP* w = SNAP::existing())
    for (int i = 0; i < S::SnapPrgCount; ++i)
      if (const ProgramRef p = S::snapshot(i); p && p->Cat() == category) w->SnapList(i);
});

QString shown(const std::string& text) { return NameText::shown(text); }

QPushButton* button(const QString& text, int left, int top, int width, int height, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(left, top, width, height);
  // With autoDefault off a focused button cannot take the Return key from Send, the default
  // button.
  b->setFont(controlFont(QStringLiteral("System"), 11, false));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

QPointer<SNAP>& SNAP::instance() {
  // QPointer becomes null when the window is deleted, which is what lets shared() recreate it.
  static QPointer<SNAP> w;
  return w;
}

SNAP* SNAP::shared() {
  if (!instance()) instance() = new SNAP;
  return instance();
}

// Null when no window exists; never creates one.
SNAP* SNAP::existing() { return instance().data(); }

SNAP::~SNAP() = default;

SNAP::SNAP() : QWidget(nullptr, Qt::Window) {
  setObjectName(QStringLiteral("SNAP"));
  setWindowTitle(QStringLiteral("Snapshots"));
  // Width fixed at WindowWidth; only the height can change, up to 32000.
  setMinimumSize(WindowWidth, MinHeight);
  setMaximumSize(WindowWidth, 32000);
  resize(WindowWidth, WindowHeight);

  PushFile = button(QStringLiteral("File"), 8, 3, 60, 18, this);
  PushFile->setFocusPolicy(Qt::NoFocus);
  connect(PushFile, &QPushButton::clicked, this, [this] { PushFile_Action(); });

  Stat = new QLabel(QStringLiteral("-"), this);
  Stat->setObjectName(QStringLiteral("Stat"));
  Stat->setGeometry(80, 1, 172, 20);
  Stat->setFont(controlFont(QStringLiteral("System"), 10, false));
  Stat->setStyleSheet(QStringLiteral("color: #000000;"));
  Stat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  PushEdit = button(QStringLiteral("Edit"), 256, 3, 56, 20, this);
  connect(PushEdit, &QPushButton::clicked, this, [this] { PushEdit_Action(); });
  PushSend = button(QStringLiteral("Send"), 322, 3, 56, 20, this);
  PushSend->setDefault(true);
  connect(PushSend, &QPushButton::clicked, this, [this] { PushSend_Action(); });

  SnGrid = new SnapGrid(this);
  SnGrid->setGeometry(8, 27, 371, 355);
  SnGrid->cellClick = [this](int row, int column, bool contextual) {
    return SnGrid_CellClick(row, column, contextual);
  };
  SnGrid->contextMenu = [this](QPoint at) { SnGrid_ConstructContextualMenu(at); };
  SnGrid->doubleClicked = [this] { SnGrid_DoubleClick(); };
  SnGrid->cellTextChanged = [this](int row, int column, const QString& text) {
    SnGrid_CellTextChange(row, column, text);
  };
  // The row handed in is not used; lastrow decides which name stops being editable.
  SnGrid->cellLostFocus = [this] { SnGrid_CellLostFocus(lastrow, SnapGrid::NameColumn); };
  SnGrid->lostFocus = [this] { SnGrid_LostFocus(); };
  SnGrid->selectionChanged = [this] { SnGrid_Change(); };

  TimerStat = new QTimer(this);
  TimerStat->setObjectName(QStringLiteral("TimerStat"));
  // Single shot: the status text clears StatusClearMs after the last restart.
  TimerStat->setSingleShot(true);
  TimerStat->setInterval(StatusClearMs);
  connect(TimerStat, &QTimer::timeout, this, [this] { TimerStat_Action(); });

  Event_Open();
}

int SNAP::snapshotOfRow(int row) const {
  const auto number = SnGrid->numberAt(row);
  // The number column shows snapshot index plus one, so a row showing 7 is snapshot 6; a row
  // without a number gives -1.
  return number ? *number - 1 : -1;
}

QString SNAP::label(int snapshot) const {
  // The index is zero-padded to three digits: snapshot 5 reads "005 " and then its name.
  return QStringLiteral("%1 ").arg(snapshot, 3, 10, QLatin1Char('0')) + shown(S::snapshot(snapshot)->Name());
}

// ---- window events ----

void SNAP::Event_Open() {
  // Filled once per window; a later call leaves rows and CurSnap as they are.
  if (opened_) return;
  opened_ = true;
  CurSnap = -1;
  D::Win_Open_SN = 1;
  SnGrid->setRowCount(0);
  // Rows are appended in index order from an empty list, so row i holds snapshot i as SnapList
  // expects.
  for (int i = 0; i < S::SnapPrgCount; ++i) addRow(i);
}

void SNAP::Event_Resized() { ResizeMe(); }

void SNAP::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // the list keeps its design height until the user first resizes the window
  if (isVisible()) Event_Resized();
}

void SNAP::ResizeMe() {
  // The list keeps its left margin on the right too and leaves 14 pixels below: with x at 8 it is
  // 16 narrower than the window.
  SnGrid->resize(width() - 2 * SnGrid->x(), height() - SnGrid->y() - 14);
}

bool SNAP::Event_CancelClose(bool appQuitting) {
  // While the application quits the close goes ahead; otherwise the window only hides.
  if (appQuitting) return false;
  hide();
  return true;
}

void SNAP::closeEvent(QCloseEvent* e) {
  if (Event_CancelClose(QCoreApplication::closingDown())) {
    e->ignore();
    return;
  }
  e->accept();
}

bool SNAP::Event_KeyDown(const QString& key) {
  // Each typed character plays a note; false lets the key go on.
  if (!key.isEmpty()) Key_Piano_Module::PlayNoteON(key);
  return false;
}

void SNAP::keyPressEvent(QKeyEvent* e) {
  // Return and Enter press the default button
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Return and Enter send the selected snapshot even when the list has focus.
    PushSend_Action();
    e->accept();
    return;
  }
  Event_KeyDown(e->text());
  // Ignored so the key also reaches the parent.
  e->ignore();
}

// ---- rows ----

void SNAP::addRow(int i) {
  const int row = SnGrid->rowCount();
  SnGrid->insertRow(row);
  SnapList(i);
}

void SNAP::SnapList(int i) {
  const ProgramRef p = S::snapshot(i);
  // A null snapshot, or a row not yet inserted, leaves the list unchanged.
  if (!p || i >= SnGrid->rowCount()) return;
  SnGrid->setRowTexts(i, QString::number(i + 1), shown(p->Name()), shown(p->Category()));
}

// ---- list events ----

bool SNAP::SnGrid_CellClick(int row, int column, bool contextual) {
  // False lets the list handle the press itself.
  if (Declarations::GONOT || row < 0) return false;
  // Set before the contextual test so the menu's commands act on the clicked row.
  CurSnap = snapshotOfRow(row);
  // the contextual menu that follows acts on the row clicked
  if (contextual) return true;
  if (!S::isValid(CurSnap)) return false;
  const ProgramRef p = S::snapshot(CurSnap);
  if (column == SnapGrid::CategoryColumn) {
    const int category = ModPop::SetCategory();
    // A negative answer, the pop-up dismissed, leaves the category as it was.
    if (category >= 0) {
      p->SetCat(category);
      SnapList(CurSnap);
    }
  } else if (column == SnapGrid::SendColumn) {
    // Held for the rest of this branch, around the send.
    Declarations::GonotGuard sending;
    // Restarted on each send, so the status clears StatusClearMs after the latest one.
    TimerStat->start();
    Stat->setText(QStringLiteral("Sent: ") + shown(p->Name()));
    // Sent with the D::LIVEEDIT flag, while the Send and Edit buttons always pass true.
    ProgramSend::Send_Edit_Program(*p, D::LIVEEDIT);
  }
  Key_Piano_Module::Set_Silence();
  return false;
}

void SNAP::TimerStat_Action() { Stat->setText(QString()); }

void SNAP::SnGrid_DoubleClick() {
  const int row = SnGrid->selectedRow();
  if (row < 0) return;
  const int s = snapshotOfRow(row);
  if (!S::isValid(s)) return;
  CurSnap = s;
  // Remembered so losing focus ends the editing of this row.
  lastrow = row;
  SnGrid->setNameEditable(row, true);
}

void SNAP::SnGrid_CellTextChange(int, int column, const QString& text) {
  // Only the name column renames; other columns' text changes are ignored.
  if (column == SnapGrid::NameColumn) RenameOne(text);
}

void SNAP::RenameOne(const QString& text) {
  const int row = SnGrid->selectedRow();
  if (row < 0) return;
  const int s = snapshotOfRow(row);
  if (!S::isValid(s)) return;
  // toLatin1 turns characters outside Latin-1 into '?'.
  S::snapshot(s)->SetName(text.toLatin1().toStdString());
}

void SNAP::SnGrid_LostFocus() { SnGrid_CellLostFocus(lastrow, SnapGrid::NameColumn); }

void SNAP::SnGrid_CellLostFocus(int, int) {
  // Range-checked because clearing the list can leave lastrow past the last row.
  if (lastrow >= 0 && lastrow < SnGrid->rowCount()) SnGrid->setNameEditable(lastrow, false);
}

void SNAP::SnGrid_Change() {
  const int row = SnGrid->selectedRow();
  // No selection leaves no current snapshot.
  CurSnap = row < 0 ? -1 : snapshotOfRow(row);
}

// ---- contextual menu ----

QList<QPair<int, QString>> SNAP::contextualMenuEntries() const {
  const bool valid = S::isValid(CurSnap);
  // The label is added only for a valid current snapshot.
  const QString item = valid ? QStringLiteral(" ") + label(CurSnap) : QString();
  const std::vector<ProgramRef> clip = ProgramClipboard::entries();
  QString paste = QStringLiteral("Paste");
  // One clipboard entry shows its name, two or more show first...last, as in "Paste A...C" for
  // three; an empty clipboard shows just "Paste".
  if (clip.size() == 1) paste += QStringLiteral(" ") + shown(clip.front()->Name());
  if (clip.size() >= 2)
    paste += QStringLiteral(" ") + shown(clip.front()->Name()) + QStringLiteral("...") + shown(clip.back()->Name());
  // Tags 1 to 3 are those SnGrid_ContextualMenuAction dispatches on.
  return {{1, QStringLiteral("Copy") + item}, {2, paste}, {3, QStringLiteral("Rename") + item}};
}

void SNAP::SnGrid_ConstructContextualMenu(QPoint globalPos) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("SnapContextMenu"));
  for (const auto& [tag, text] : contextualMenuEntries())
    menu.addAction(ProgramGrids::menuText(text.toStdString()))->setData(tag);
  // A dismissed menu returns null and nothing runs.
  if (const QAction* chosen = menu.exec(globalPos)) SnGrid_ContextualMenuAction(chosen->data().toInt());
}

bool SNAP::SnGrid_ContextualMenuAction(int tag) {
  switch (tag) {
    case 1: mnuCopy(); break;
    case 2: mnuPaste(); break;
    case 3: mnuRename(); break;
    default: break;
  }
  return false;
}

void SNAP::mnuCopy() {
  if (!S::isValid(CurSnap)) return;
  // the current snapshot only decides whether Copy acts; the selection is copied
  const int row = SnGrid->selectedRow();
  if (row < 0) return;
  ProgramClipboard::clear();
  // The selected row's index is used as the snapshot index, as the rows follow snapshot order.
  if (const ProgramRef p = S::snapshot(row)) ProgramClipboard::append(p);
}

void SNAP::mnuPaste() {
  // the clipboard's own records, so appending cannot change what is pasted
  for (const ProgramRef& p : ProgramClipboard::entries()) S::AddSnapShot(*p);
}

void SNAP::mnuRename() {
  // Snapshots have no bank, so 0 is passed, with the "SN" tag.
  if (S::isValid(CurSnap)) renwin::Set_Rename(S::snapshot(CurSnap), 0, CurSnap, QStringLiteral("SN"));
}

// ---- buttons ----

void SNAP::PushSend_Action() { SendOne(); }

void SNAP::SendOne() {
  // With no current snapshot nothing is sent, even if a row is selected.
  if (CurSnap < 0) return;
  const int row = SnGrid->selectedRow();
  if (row < 0) return;
  // Re-read from the selection, which wins over the last click.
  CurSnap = snapshotOfRow(row);
  if (!S::isValid(CurSnap)) return;
  const ProgramRef p = S::snapshot(CurSnap);
  Stat->setText(QStringLiteral("Sent: ") + shown(p->Name()));
  ProgramSend::Send_Edit_Program(*p, true);
}

void SNAP::PushEdit_Action() {
  const int row = SnGrid->selectedRow();
  // The selected row's index is taken as the snapshot index.
  if (row < 0 || !S::isValid(row)) return;
  ProgramSend::Send_Edit_Program(*S::snapshot(row), true);
  // The program is sent before the window hides and the editor shows.
  hide();
  EditorWiring::showEditor();
}

void SNAP::PushFile_Action() {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("SnapFileMenu"));
  menu.addAction(QStringLiteral("Save Programs"))->setData(1);
  menu.addAction(QStringLiteral("Load Programs"))->setData(2);
  menu.addSeparator();
  menu.addAction(QStringLiteral("Clear the list"))->setData(3);
  // The menu opens at the mouse; dismissing it does nothing.
  if (const QAction* chosen = menu.exec(QCursor::pos())) fileMenuAction(chosen->data().toInt());
}

void SNAP::fileMenuAction(int tag) {
  switch (tag) {
    // Snapshot files use bank 0.
    case 1: Files_Module::F_SAVE(Files_Module::SnapshotsSave, "", 0); break;
    case 2: Files_Module::F_LOAD(Files_Module::SnapshotsLoad, "", 0); break;
    case 3:
      // The store and the rows are cleared together so that rows and snapshot indices stay
      // matched.
      S::clear();
      SnGrid->setRowCount(0);
      break;
    default: break;
  }
}
