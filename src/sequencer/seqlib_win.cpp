/*
 * Runs the template list window as one shared instance: shared() builds it, shows it and loads
 * bank A, and the registered reset callback deletes it. Records reach the list through AddSeqTemp,
 * which appends to the template store first and then adds the matching table row, so store and
 * table grow in step. replaceList and the Clear item empty both together. A click in the Send
 * column reads that row's template from SEQ_COL and writes each of its steps through
 * SequencerLinks::setStep. Closing while the application keeps running only hides the window.
 */
#include "sequencer/seqlib_win.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "base/problem_report.h"
#include "core/files/template_file.h"
#include "core/sequencer/sequence_templates.h"
#include "core/sequencer/step_data.h"
#include "core/state/declaration_module.h"
#include "core/state/program_state.h"
#include "files/file_dialogs.h"
#include "midi/list_shape.h"
#include "sequencer/busy_controls.h"
#include "sequencer/sequencer_links.h"

namespace {

namespace ST = SequenceTemplates;

// On a program-state reset any window is deleted; the QPointer then reads null, so the next
// shared() builds a fresh window loaded with bank A.
ProgramState::Registration reset{[] {
  if (SeqlibWin* w = SeqlibWin::existing()) delete w;
}};

// The table's top edge, below the button row; Event_Resized gives the table the window height less
// this and ListBottomMargin.
constexpr int ListTop = 27;
constexpr int ListBottomMargin = 10;
// The "->" column; only clicks there apply a template.
constexpr int SendColumn = 2;

}  // namespace

QPointer<SeqlibWin>& SeqlibWin::instance() {
  static QPointer<SeqlibWin> w;
  return w;
}

SeqlibWin* SeqlibWin::existing() { return instance().data(); }

// Only the call that creates the window shows it and loads bank A (source 0); later calls return
// it as it is, even when it is hidden.
SeqlibWin* SeqlibWin::shared() {
  QPointer<SeqlibWin>& w = instance();
  if (!w) {
    w = new SeqlibWin();
    w->show();
    w->Load_From(0);
  }
  return w;
}

void SeqlibWin::installFileKind() {
  // A read file goes through shared(), so a file loaded before the window exists first creates it
  // with bank A; on a good read that list is then replaced by the file's records.
  Files_Module::setReader(Files_Module::SequenceTemplates, [](const Bytes& data, int, const std::string&) {
    SeqlibWin::shared()->Load_Sequence_Templates(data);
  });
  // The saved content is built by the file module from the template store, not from the table's
  // text.
  Files_Module::setBuilder(Files_Module::SequenceTemplates, [](int) {
    const auto built = ZIZ_FileL_Module::Save_Sequence_Templates();
    return Files_Module::Built{built.content, built.message};
  });
}

// shared() shows only a window it has just made; show() here also brings back one that a close has
// hidden.
void SeqlibWin::open() {
  SeqlibWin* w = shared();
  w->show();
  w->raise();
  w->activateWindow();
}

// The width is fixed at 240 while the height may grow, and Event_Resized stretches the table with
// it.
SeqlibWin::SeqlibWin()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
  setWindowTitle(QStringLiteral("Sequencer Templates"));
  setMinimumSize(240, 280);
  setMaximumSize(240, 32000);
  resize(240, 280);

  QFont buttonFont = font();
  buttonFont.setPixelSize(12);
  // Every button sits on the same row, 5 pixels down and 18 high, and takes no keyboard focus.
  auto button = [&](const QString& text, int x, int w) {
    auto* b = new QPushButton(text, this);
    b->setGeometry(x, 5, w, 18);
    b->setFont(buttonFont);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  BevelButton2 = button(QStringLiteral("Add"), 7, 40);
  BevelB = button(QStringLiteral("Load From..."), 50, 140);
  BevelButton1 = button(QStringLiteral("Save"), 193, 40);
  connect(BevelButton2, &QPushButton::clicked, this, [this] { BevelButton2_Action(); });
  connect(BevelButton1, &QPushButton::clicked, this, [this] { BevelButton1_Action(); });
  BevelBMenu = new QMenu(this);
  const char* items[] = {"From Bank A", "From Bank B", "From Bank C", "From File...", "Clear"};
  // Each item passes its index 0..4 to BevelB_Action, which is Load_From's source number, so the
  // item order must match Load_From's cases.
  for (int i = 0; i < 5; ++i)
    BevelBMenu->addAction(QString::fromLatin1(items[i]), this, [this, i] { BevelB_Action(i); });
  BevelB->setMenu(BevelBMenu);

  LBGrid = new QTableWidget(0, 3, this);
  LBGrid->setGeometry(7, ListTop, 226, 245);
  LBGrid->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("4 x Sequence"), QStringLiteral("Send")});
  LBGrid->verticalHeader()->setVisible(false);
  ListShape::setRowHeight(*LBGrid, 16);
  LBGrid->horizontalHeader()->setSectionsClickable(false);
  ListShape::setColumns(*LBGrid, {35, ListShape::Fill, 40});
  LBGrid->setSortingEnabled(false);  // row r must stay template r + 1
  LBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  LBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  LBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LBGrid->setDragEnabled(false);
  LBGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QFont listFont(QStringLiteral("Helvetica"));
  listFont.setPixelSize(12);
  LBGrid->setFont(listFont);
  // cyan on dark grey, black on the selected row
  LBGrid->setStyleSheet(QStringLiteral(
      "QTableWidget { background: #282828; color: #00FFFF; gridline-color: #555555; }"
      "QTableWidget::item:selected { color: #000000; background: #C8C8C8; }"));
  connect(LBGrid, &QTableWidget::cellClicked, this, [this](int row, int column) { LBGrid_CellClick(row, column); });

}

// ---- the list ----

void SeqlibWin::addRow(const Seq_Module::SequenceTemplateRecord& record) {
  // The row goes at the end, lining up with the record just appended to the store; its number text
  // comes from the 0-based row index.
  const int row = LBGrid->rowCount();
  LBGrid->insertRow(row);
  LBGrid->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(ST::rowNumber(static_cast<size_t>(row)))));
  LBGrid->setItem(row, 1, new QTableWidgetItem(QString::fromLatin1(ST::nameOf(record))));
  LBGrid->setItem(row, 2, new QTableWidgetItem(QStringLiteral("->")));
}

void SeqlibWin::AddSeqTemp(const Seq_Module::SequenceTemplateRecord& record) {
  // Store first, then table: the two must stay the same length for a Send click on row r to find
  // record r.
  ST::append(record);
  addRow(record);
}

void SeqlibWin::replaceList(const std::vector<Seq_Module::SequenceTemplateRecord>& records) {
  // Store and table are both emptied before the records are added again, so a load replaces the
  // list instead of appending to it.
  const BusyControls busy{BevelButton2, BevelB, BevelButton1, LBGrid};
  ST::clearList();
  LBGrid->setRowCount(0);
  for (const auto& r : records) AddSeqTemp(r);
  // The table is shown again because Clear may have hidden it.
  LBGrid->setVisible(true);
}

void SeqlibWin::BevelButton2_Action() {
  const ProgramRef edit = Declaration_Module::EVL_EDIT;
  ST::ensureList();
  // Add appends the edit program's template after whatever the list already holds.
  AddSeqTemp(ST::recordOf(edit.get()));
  LBGrid->setVisible(true);
}

void SeqlibWin::BevelB_Action(int item) { Load_From(item); }

void SeqlibWin::Load_From(int source) {
  switch (source) {
    case 0:
    case 1:
    case 2: replaceList(ST::bankTemplates(source)); return;
    // The chosen file comes back later through the reader set in installFileKind, so the list
    // changes only then, and only if the file reads.
    case 3: Files_Module::F_LOAD(Files_Module::SequenceTemplates, "", 0, 0); return;
    // Clear empties store and table and hides the table; Add or any load shows it again.
    case 4:
      ST::clearList();
      LBGrid->setRowCount(0);
      LBGrid->setVisible(false);
      return;
    default: return;
  }
}

void SeqlibWin::Load_Sequence_Templates(const Bytes& data) {
  const auto read = ZIZ_FileL_Module::readTemplateFile(data);
  // A failed read is reported and returns before replaceList, so the old list stays.
  if (!read.ok) {
    ProblemReport::show(read.message);
    return;
  }
  replaceList(read.records);
}

void SeqlibWin::BevelButton1_Action() { Files_Module::F_SAVE(Files_Module::SequenceTemplates, "", 0, {}); }

bool SeqlibWin::LBGrid_CellClick(int row, int column) {
  // A click outside the Send column, above the first row, with no store, or on a row past the
  // store's length does nothing; the result is false in every case.
  if (column != SendColumn || row < 0 || !Seq_Module::SEQ_COL || row >= static_cast<int>(Seq_Module::SEQ_COL->size()))
    return false;
  // The wait cursor spans the writes; the busy scope closes before repaint and the cursor is
  // restored last.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LBGrid->selectRow(row);
  {
    const BusyControls busy{BevelButton2, BevelB, BevelButton1, LBGrid};
    const auto steps = ST::stepsOf((*Seq_Module::SEQ_COL)[static_cast<size_t>(row)]);
    // Each step is written in index order through setStep, which uses the editor's panel when one
    // is registered and the engine otherwise.
    for (int k = 0; k < SequencerStep::StepCount; ++k) SequencerLinks::setStep(k, steps[static_cast<size_t>(k)]);
  }
  repaint();
  QApplication::restoreOverrideCursor();
  return false;
}

// ---- window ----

void SeqlibWin::Event_Resized() { LBGrid->resize(LBGrid->width(), height() - ListTop - ListBottomMargin); }

// Event_Resized keeps the table's width and gives it the rest of the height: a window 280 high
// gives 280 - 27 - 10 = 243.
void SeqlibWin::resizeEvent(QResizeEvent*) { Event_Resized(); }

bool SeqlibWin::Event_CancelClose(bool appQuitting) {
  // While the application is closing down the close goes ahead; otherwise the window is only
  // hidden and the close is cancelled, so the list lasts.
  if (appQuitting) return false;
  hide();
  return true;
}

void SeqlibWin::closeEvent(QCloseEvent* e) {
  if (Event_CancelClose(QCoreApplication::closingDown())) e->ignore();
  else e->accept();
}
