/*
 * Shows a shared tool window that applies pattern operations to a step range of one track. The
 * track and the From/To range live in Seq_Module, so they outlast the window. Activating the
 * window loads them into the sliders and marks the range on the main sequencer panel; deactivating
 * or closing unmarks it. Chords and functions first push an undo entry of the whole track, then
 * compute writes through PatternFunctions and send each one via SequencerLinks::setStep. The Move
 * slider rotates the range from a snapshot taken when each gesture starts, and Undo writes a
 * stored track back.
 */
#include "sequencer/seq_fun.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <initializer_list>
#include <random>

#include "core/sequencer/step_data.h"
#include "core/state/declaration_module.h"
#include "core/state/program_state.h"
#include "core/state/seq_module.h"
#include "editor/edit_x.h"
#include "editor/section/pop_out_window.h"
#include "midi/list_shape.h"
#include "sequencer/busy_controls.h"
#include "sequencer/seq_ae.h"
#include "sequencer/sequencer_links.h"

namespace {

namespace PF = PatternFunctions;

// A program-state reset deletes the window and drops any seed source, so ApplyFunction falls back
// to std::random_device.
ProgramState::Registration reset{[] {
  if (SeqFun* w = SeqFun::existing()) delete w;
  SeqFun::randomSeed() = nullptr;
}};

void unmarkAll() {
  // This is the same unmarking call SeqNu_Click makes before it marks its range; without a main
  // panel nothing happens.
  if (SeqAE* main = SequencerLinks::mainPanel()) main->SelectSteps(-1, 0, 15, false);
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h, int size = 12, bool bold = false) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setPixelSize(size);
  f.setBold(bold);
  l->setFont(f);
  l->setGeometry(x, y, w, h);
  return l;
}

// A row or column of labels keeps one size: the design's, or the largest
// below it at which every text fits its label where this system's font runs
// wider ("From Step:" in its 60 pixels lost its colon).
void fitTogether(std::initializer_list<QLabel*> labels) {
  // The group starts at the first label's pixel size and shrinks one pixel at a time while any
  // text is wider than its label. It stops at 9 pixels, even if something still does not fit.
  QFont f = (*labels.begin())->font();
  auto fits = [&f, labels] {
    const QFontMetrics metrics(f);
    return std::all_of(labels.begin(), labels.end(),
                       [&metrics](const QLabel* l) { return metrics.horizontalAdvance(l->text()) <= l->width(); });
  };
  for (int size = f.pixelSize(); size > 9 && !fits();) f.setPixelSize(--size);
  for (QLabel* l : labels) l->setFont(f);
}

constexpr int RowHeight = 14;
// One row per chord; the static_assert keeps the function list the same length, so both lists get
// the same height.
constexpr int ListRows = static_cast<int>(PF::Chords.size());
static_assert(PF::FunctionRows.size() == PF::Chords.size());

QListWidget* list(QWidget* parent, int x, int y) {
  auto* l = new QListWidget(parent);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  ListShape::setSingleColumn(*l);
  l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  l->setUniformItemSizes(true);
  QFont f = l->font();
  f.setPixelSize(11);
  l->setFont(f);
  // dark grey cells, white text, black text on the selected row
  l->setStyleSheet(QStringLiteral(
      "QListWidget { background: #3D3D3D; color: #FFFFFF; }"
      "QListWidget::item { border-bottom: 1px dotted #777777; }"
      "QListWidget::item:selected { color: #000000; background: #C8C8C8; }"));
  // The nine rows fill the list inside its frame, the last one whole.
  l->ensurePolished();
  // With nine rows, the height is 9 × 14 = 126 plus one frame width above and one below.
  l->setGeometry(x, y, 100, ListRows * RowHeight + 2 * l->frameWidth());
  return l;
}

void addRow(QListWidget* list, std::string_view text) {
  auto* item = new QListWidgetItem(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), list);
  item->setSizeHint(QSize(98, RowHeight));
}

QSlider* slider(QWidget* parent, int x, int y, int max, int value) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setGeometry(x, y, 100, 16);
  s->setRange(0, max);
  s->setValue(value);
  s->setSingleStep(1);
  // A page step of 1 makes a click on the groove move by one step, the same as an arrow key.
  s->setPageStep(1);
  s->setTracking(true);
  return s;
}

}  // namespace

// While this is empty, each function run is seeded from std::random_device.
std::function<uint32_t()>& SeqFun::randomSeed() {
  static std::function<uint32_t()> seed;
  return seed;
}

QPointer<SeqFun>& SeqFun::instance() {
  static QPointer<SeqFun> w;
  return w;
}

SeqFun* SeqFun::existing() { return instance().data(); }

SeqFun* SeqFun::shared() {
  QPointer<SeqFun>& w = instance();
  if (!w) {
    w = new SeqFun();
    w->show();
  }
  return w;
}

void SeqFun::open(int track) {
  // The track is stored before the window exists, because Event_Activate reads it to set up the
  // sliders and the marking.
  Seq_Module::SeqFunSeq = track;
  SeqFun* w = shared();
  w->show();
  w->raise();
  w->activateWindow();
}

// The window is a tool window owned by the editor window, if there is one.
SeqFun::SeqFun() : QWidget(EditX::existing(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  setWindowTitle(QStringLiteral("Sequencer Functions"));
  setFixedSize(611, 142);
  setFocusPolicy(Qt::StrongFocus);

  for (int t = 0; t < 4; ++t) {
    auto* b = new QPushButton(QStringLiteral("Seq %1").arg(t + 1), this);
    b->setGeometry(3, 12 + 32 * t, 69, 20);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, t] { SeqNu_Click(t); });
    SeqNu[static_cast<size_t>(t)] = b;
  }
  fitTogether({label(this, QStringLiteral("Sequencer Functions"), 97, 13, 186, 20, 14, true)});
  fitTogether({label(this, QStringLiteral("From Step:"), 76, 40, 60, 20),
               label(this, QStringLiteral("To Step:"), 76, 68, 60, 20),
               label(this, QStringLiteral("Move <>"), 76, 102, 60, 20)});
  fitTogether({label(this, QStringLiteral("Chords"), 287, -4, 100, 20),
               label(this, QStringLiteral("Functions"), 399, -4, 100, 20),
               label(this, QStringLiteral("Control Adjust"), 498, -4, 93, 20)});
  // From runs 0..14 and To runs 1..15, so To can always lie above From.
  qSv[0] = slider(this, 139, 45, 14, 0);
  qSv[1] = slider(this, 139, 73, 15, 1);
  for (int i = 0; i < 2; ++i) {
    Qsp[static_cast<size_t>(i)] = label(this, QStringLiteral("-"), 245, 40 + 28 * i, 30, 20);
    Qsp[static_cast<size_t>(i)]->setAlignment(Qt::AlignCenter);
    connect(qSv[static_cast<size_t>(i)], &QSlider::valueChanged, this, [this, i] { qSv_ValueChanged(i); });
  }
  qSM = slider(this, 139, 107, 15, 0);
  connect(qSM, &QSlider::sliderPressed, this, [this] { qSM_GotFocus(); });
  // a keyboard or wheel step is a gesture of its own
  connect(qSM, &QSlider::actionTriggered, this, [this] {
    if (!qSM->isSliderDown()) qSM_GotFocus();
  });
  // The Move handler relies on the snapshot that qSM_GotFocus takes at the start of each gesture.
  connect(qSM, &QSlider::valueChanged, this, [this] { qSM_ValueChanged(); });

  List1 = list(this, 287, 13);
  for (const PF::ChordRow& c : PF::Chords) addRow(List1, c.text);
  List2 = list(this, 399, 13);
  for (std::string_view f : PF::FunctionRows) addRow(List2, f);
  connect(List1, &QListWidget::clicked, this, [this](const QModelIndex& i) { List1_CellClick(i.row()); });
  connect(List2, &QListWidget::clicked, this, [this](const QModelIndex& i) { List2_CellClick(i.row()); });

  arrowUp = new QToolButton(this);
  arrowUp->setArrowType(Qt::UpArrow);
  arrowUp->setGeometry(511, 16, 13, 11);
  arrowDown = new QToolButton(this);
  arrowDown->setArrowType(Qt::DownArrow);
  arrowDown->setGeometry(511, 27, 13, 12);
  connect(arrowUp, &QToolButton::clicked, this, [this] { LittleArrows1_Up(); });
  connect(arrowDown, &QToolButton::clicked, this, [this] { LittleArrows1_Down(); });

  ButU = new QPushButton(QStringLiteral("Undo"), this);
  ButU->setGeometry(522, 89, 69, 20);
  connect(ButU, &QPushButton::clicked, this, [this] { ButU_Action(); });
  ButD = new QPushButton(QStringLiteral("Done"), this);
  ButD->setGeometry(522, 114, 69, 20);
  connect(ButD, &QPushButton::clicked, this, [this] { ButD_Action(); });
  for (QWidget* w : std::initializer_list<QWidget*>{List1, List2, ButU, ButD, arrowUp, arrowDown})
    w->setFocusPolicy(Qt::NoFocus);
  QFont buttonFont = ButU->font();
  buttonFont.setPixelSize(11);
  for (QWidget* w : std::initializer_list<QWidget*>{ButU, ButD, SeqNu[0], SeqNu[1], SeqNu[2], SeqNu[3]})
    w->setFont(buttonFont);
}

// ---- track and range ----

void SeqFun::SeqNu_Click(int track) {
  Seq_Module::SeqFunSeq = track;
  // All marking is cleared first, then only the chosen track's range is marked.
  if (SeqAE* main = SequencerLinks::mainPanel()) {
    main->SelectSteps(-1, 0, 15, false);
    main->SelectSteps(Seq_Module::SeqFunSeq, Seq_Module::SeqFunFrom, Seq_Module::SeqFunTo, true);
  }
}

void SeqFun::showRange(bool restartMove) {
  // The Move slider spans the range's length: From 2 and To 9 give 8. GN suppresses
  // qSM_ValueChanged here, so resizing or resetting the slider writes nothing.
  const int length = Seq_Module::SeqFunTo - Seq_Module::SeqFunFrom + 1;
  GN = true;
  qSM->setMaximum(length);
  if (restartMove) qSM->setValue(0);
  GN = false;
  // The labels show 1-based step numbers.
  Qsp[0]->setText(QString::number(Seq_Module::SeqFunFrom + 1));
  Qsp[1]->setText(QString::number(Seq_Module::SeqFunTo + 1));
}

void SeqFun::qSv_ValueChanged(int index) {
  if (index == 0) {
    Seq_Module::SeqFunFrom = qSv[0]->value();
    // From stays below To: setting From to 7 while To is 5 pushes To to 8. That setValue re-enters
    // this method for the To slider before the range is shown.
    if (Seq_Module::SeqFunTo <= Seq_Module::SeqFunFrom) qSv[1]->setValue(Seq_Module::SeqFunFrom + 1);
  } else {
    Seq_Module::SeqFunTo = qSv[1]->value();
    if (Seq_Module::SeqFunTo <= Seq_Module::SeqFunFrom) qSv[0]->setValue(Seq_Module::SeqFunTo - 1);
  }
  showRange(true);
  SeqNu_Click(Seq_Module::SeqFunSeq);
}

// ---- lists and arrows ----

void SeqFun::List1_CellClick(int row) {
  // Choosing in one list clears the other, so only one selection shows. clicked fires again on the
  // same row, so that row's operation can be applied again.
  List2->clearSelection();
  List2->setCurrentRow(-1);
  if (row > -1) ApplyChord(row);
}

void SeqFun::List2_CellClick(int row) {
  List1->clearSelection();
  List1->setCurrentRow(-1);
  if (row > -1) ApplyFunction(row);
}

void SeqFun::LittleArrows1_Up() { ApplyFunction(PF::ControlUp); }
void SeqFun::LittleArrows1_Down() { ApplyFunction(PF::ControlDown); }

// ---- the operations ----

void SeqFun::ChangeStep(int k, int value) { SequencerLinks::setStep(k, PF::limitStep(k, value)); }

void SeqFun::writeAll(int track, const PF::Writes& writes) {
  // the writes run to their end within this call; nothing else may start meanwhile
  const BusyControls busy{List1, List2, arrowUp, arrowDown, ButU};
  // Step numbers within the track become panel indices 0..63 through panelIndex.
  for (const PF::StepWrite& w : writes) ChangeStep(SequencerStep::panelIndex(track, w.step), w.value);
}

void SeqFun::pushUndo(int track) {
  const ProgramRef edit = Declaration_Module::EVL_EDIT;
  // Without an edit program, a default-valued track is recorded for undo.
  const PF::TrackValues values = edit ? PF::trackValues(*edit, track) : PF::TrackValues{};
  PF::pushUndo(PF::undoEntry(track, values));
  ButU->setEnabled(true);
}

void SeqFun::ApplyChord(int pattern) {
  const int t = Seq_Module::SeqFunSeq;
  pushUndo(t);
  writeAll(t, PF::chord(pattern, Seq_Module::SeqFunFrom, Seq_Module::SeqFunTo));
}

void SeqFun::ApplyFunction(int code) {
  const int t = Seq_Module::SeqFunSeq;
  const ProgramRef edit = Declaration_Module::EVL_EDIT;
  // The old values are read before the undo push and the writes, so the function works from the
  // track as it was.
  const PF::TrackValues old = edit ? PF::trackValues(*edit, t) : PF::TrackValues{};
  pushUndo(t);
  // A new generator is made per application: from the seed source when one is set, otherwise from
  // std::random_device.
  std::mt19937 random(randomSeed() ? randomSeed()() : std::random_device{}());
  writeAll(t, PF::stepFunction(code, old, Seq_Module::SeqFunFrom, Seq_Module::SeqFunTo, CopyST, random));
}

void SeqFun::qSM_GotFocus() {
  const ProgramRef edit = Declaration_Module::EVL_EDIT;
  if (!edit) return;
  const PF::TrackValues now = PF::trackValues(*edit, Seq_Module::SeqFunSeq);
  // Only the entries inside the current range are refreshed in the snapshot, and the slider's
  // position at this moment is kept with it.
  for (int i = Seq_Module::SeqFunFrom; i <= Seq_Module::SeqFunTo; ++i) msVal[static_cast<size_t>(i)] = now[static_cast<size_t>(i)];
  moveStart_ = qSM->value();
}

void SeqFun::qSM_ValueChanged() {
  if (GN) return;
  const int from = Seq_Module::SeqFunFrom, to = Seq_Module::SeqFunTo;
  const int length = to - from + 1;
  // The snapshot holds the range as it was at the gesture's start, moved by
  // moveStart_ already: move it on by the difference only.
  const int n = ((qSM->value() % length) - (moveStart_ % length) + length) % length;
  writeAll(Seq_Module::SeqFunSeq, PF::move(msVal, from, to, n));
}

void SeqFun::ButU_Action() {
  const auto entry = PF::popUndo();
  if (!entry) return;
  // An entry holds the track at index 0 and the 16 step values at indices 1..16.
  const int t = (*entry)[0];
  PF::Writes writes;
  for (int i = 0; i < SequencerStep::StepsPerTrack; ++i) writes.push_back({i, (*entry)[static_cast<size_t>(1 + i)]});
  writeAll(t, writes);
  // Undo is disabled once the stack is empty, and pushUndo enables it again.
  if (PF::undoEmpty()) ButU->setEnabled(false);
}

void SeqFun::ButD_Action() { close(); }

// ---- window events ----

bool SeqFun::Event_KeyDown(const QString& key) {
  // Typed keys go to the pop-out window's note player when one is set. keyPressEvent then ignores
  // the event, so it also continues to the parent.
  if (!key.isEmpty() && PopOutWindow::notePlayer()) PopOutWindow::notePlayer()(key);
  return false;
}

void SeqFun::Event_Activate() {
  // To 0 cannot be a valid end, because To always lies above From, so it is taken as unset and
  // becomes step 16.
  if (Seq_Module::SeqFunTo == 0) Seq_Module::SeqFunTo = 15;
  qSv[0]->setValue(Seq_Module::SeqFunFrom);
  qSv[1]->setValue(Seq_Module::SeqFunTo);
  // the sliders raise nothing when they already stand there: show the range anyway
  showRange(false);
  SeqNu_Click(Seq_Module::SeqFunSeq);
  setFocus(Qt::ActiveWindowFocusReason);
  // SeqFun_Win is set on each activation and cleared in Event_Close.
  Declaration_Module::SeqFun_Win = 1;
}

void SeqFun::Event_Deactivate() { unmarkAll(); }

void SeqFun::Event_Close() {
  unmarkAll();
  // Closing also drops the undo history.
  Seq_Module::SeqFunUndo.reset();
  Declaration_Module::SeqFun_Win = 0;
}

bool SeqFun::event(QEvent* e) {
  // The activation hooks run before Qt's own handling of the event.
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  else if (e->type() == QEvent::WindowDeactivate) Event_Deactivate();
  return QWidget::event(e);
}

void SeqFun::closeEvent(QCloseEvent* e) {
  Event_Close();
  e->accept();
}

void SeqFun::keyPressEvent(QKeyEvent* e) {
  Event_KeyDown(e->text());
  e->ignore();
}
