/*
 * Runs one shared morphing window. Get copies the edit buffer as the base program, and a bank
 * button plus the program popup choose the target. MorphFun blends the two into
 * Morphing::StepCount steps in MorpherModule::Morphers, leaving out the bytes flagged in ExcFPar.
 * Each new slider value sends that step as the edit program, and Live Scroll decides whether it is
 * displayed. The option boxes toggle MorpherModule::UseCurMph flags, from which SetFilt rebuilds
 * ExcFPar before the steps are recomputed; closing while the application runs only collapses and
 * hides the window, and typed keys play the computer-keyboard piano.
 */
#include "tools/morpher.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <memory>

#include "banks/clickable_label.h"
#include "banks/program_grids.h"
#include "base/fit_font.h"
#include "base/resources/pictures.h"
#include "base/trans_win.h"
#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/program_state.h"
#include "core/tools/morpher_module.h"
#include "core/tools/morphing.h"
#include "midi/computer_keyboard_piano.h"
#include "midi/program_send.h"
#include "tools/tools_links.h"

namespace D = Declaration_Module;
namespace M = MorpherModule;

namespace {

// Three banks, A to C: the count sets the number of bank buttons and bounds MphBn in MorphFun and
// BankX_Click.
constexpr int BankCount = 3;
// The controller popup gets one row per controller number, so a row index is the controller number
// itself.
constexpr int ControllerCount = 128;
constexpr int ChannelCount = 16;
// Used by Event_Open only when the stored controller is still 0.
constexpr int DefaultController = 30;

// These values index Command2 and are the cases of Command2_Click.
enum Command : int { Close = 0, More = 1, Hide = 2, Get = 3, AddToLib = 4 };

// Option boxes in the lower band, from the top; 2 and 5 lie outside the
// window and are never shown.
struct OptionPlace {
  int index;
  QRect place;
};
// The entries are in screen order, from the top, but each box is stored in Q_A under its own
// index, so the two orders differ.
constexpr std::array<OptionPlace, 8> OptionPlaces{{
    {0, {10, 116, 220, 18}},
    {6, {10, 138, 220, 18}},
    {3, {10, 160, 220, 18}},
    {1, {10, 182, 220, 18}},
    {4, {10, 204, 220, 18}},
    {7, {236, 116, 122, 18}},
    {2, {10, -52, 220, 18}},
    {5, {10, -52, 220, 18}},
}};

// UseController has its own caption; any other index takes the caption of the first
// PreserveOptions entry with that index, and an index none of them has falls back to "Preserve
// base Sequencer".
QString captionOf(int index) {
  if (index == Morphing::UseController) return QStringLiteral("Use Controller");
  for (const Morphing::PreserveOption& o : Morphing::PreserveOptions)
    if (o.index == index) return QString::fromLatin1(o.caption.data(), static_cast<qsizetype>(o.caption.size()));
  return QStringLiteral("Preserve base Sequencer");
}

QPushButton* button(const QString& text, QWidget* parent, QRect place) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(place);
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::NoFocus);  // typed keys belong to the window (the piano)
  return b;
}

QComboBox* popup(QWidget* parent, QRect place) {
  auto* c = new QComboBox(parent);
  c->setGeometry(place);
  // Like the buttons, the popups never take focus, so typed keys stay with the window.
  c->setFocusPolicy(Qt::NoFocus);
  return c;
}

// On a program-state reset the window is deleted; when none exists, existing() returns null and
// deleting null does nothing.
ProgramState::Registration reg{[] { delete Morpher::existing(); }};

}  // namespace

QPointer<Morpher>& Morpher::instance() {
  static QPointer<Morpher> w;
  return w;
}

Morpher* Morpher::shared() {
  // The window is shown only when it is created; the constructor's Event_Open has already run by
  // then.
  if (!instance()) {
    instance() = new Morpher;
    instance()->show();
  }
  return instance();
}

// Returns null once the window has been deleted.
Morpher* Morpher::existing() { return instance().data(); }

// build must come first, since it creates the popups and buttons that the options and Event_Open
// use, and Event_Open comes last because it fills and drives all of them.
Morpher::Morpher() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Morpher"));
  setWindowTitle(QStringLiteral("Morpher"));
  setFocusPolicy(Qt::StrongFocus);
  build();
  buildOptions();
  // The window starts at full height, but Event_Open's Hide command collapses it at once.
  setHeight(ExpandedHeight);
  Event_Open();
}

void Morpher::build() {
  MorphLabel = new QLabel(QStringLiteral("Morph"), this);
  QFont small = MorphLabel->font();
  small.setPixelSize(11);
  MorphLabel->setFont(small);
  labelFont_ = small;
  MorphLabel->setStyleSheet(QStringLiteral("color: #000080;"));
  MorphLabel->setGeometry(10, 4, 320, 16);

  Command2[Get] = button(QStringLiteral("Get"), this, {10, 24, 60, 20});
  qSv = new QSlider(Qt::Horizontal, this);
  qSv->setGeometry(78, 26, 128, 18);
  // Slider values are used directly as step indices; sendStep drops any value at or past
  // Morphing::StepCount.
  qSv->setRange(0, 100);
  qSv->setSingleStep(1);
  qSv->setPageStep(20);
  qSv->setTracking(true);  // every value passed while dragging is sent
  qSv->setFocusPolicy(Qt::NoFocus);
  // valueChanged also fires on the programmatic setValue calls in PrGrid_Change, so those moves
  // send steps too.
  connect(qSv, &QSlider::valueChanged, this, [this] { qSv_ValueChanged(); });
  PerLab = new QLabel(QStringLiteral("0 %"), this);
  PerLab->setGeometry(212, 26, 40, 16);
  CB1 = new QCheckBox(QStringLiteral("Live Scroll"), this);
  CB1->setGeometry(78, 46, 110, 18);
  CB1->setFocusPolicy(Qt::NoFocus);

  Label1[0] = new QLabel(QStringLiteral("Bank:"), this);
  Label1[0]->setGeometry(335, 8, 45, 16);
  for (int b = 0; b < BankCount; ++b) {
    // Bank b is labelled 'A' + b, giving A, B and C at x 385, 415 and 445.
    BankX[static_cast<size_t>(b)] = button(QString(QChar(u'A' + b)), this, {385 + 30 * b, 6, 28, 20});
    connect(BankX[static_cast<size_t>(b)], &QPushButton::clicked, this, [this, b] { BankX_Click(b); });
  }
  ChangeTrans = new ClickableLabel(this);
  ChangeTrans->setGeometry(502, 6, 17, 18);
  ChangeTrans->setPixmap(AppResources::RoundT());
  ChangeTrans->setScaledContents(true);
  ChangeTrans->setToolTip(QStringLiteral("Window Transparency"));
  ChangeTrans->pressed = [this] { ChangeTrans_MouseDown(); };
  ChangeTrans->setVisible(true);

  // The program popup takes the room the slider gives up, so that a row with
  // a 16-character name shows whole while the popup is closed too.
  Label1[1] = new QLabel(QStringLiteral("Program:"), this);
  Label1[1]->setGeometry(258, 36, 56, 16);
  PrGrid = popup(this, {316, 33, 205, 22});
  // The popup's point size is kept as the largest size fitProgramRows may use; a font set in
  // pixels reports -1, and fitting is then skipped.
  programPointSize_ = PrGrid->font().pointSize();
  connect(PrGrid, &QComboBox::currentIndexChanged, this, [this] { PrGrid_Change(); });

  Command2[AddToLib] = button(QStringLiteral("Add to Lib"), this, {300, 63, 80, 20});
  Command2[More] = button(QStringLiteral("More"), this, {385, 63, 60, 20});
  Command2[Close] = button(QStringLiteral("Close"), this, {450, 63, 70, 20});
  // keyPressEvent sends Return and Enter to this button.
  Command2[Close]->setDefault(true);
  // Hide lies in the lower band, so it can be seen only while the window is expanded.
  Command2[Hide] = button(QStringLiteral("Hide"), this, {450, 223, 70, 20});
  // Add to Lib works only when the library hook is filled; Event_Activate checks this again on
  // each activation.
  Command2[AddToLib]->setEnabled(static_cast<bool>(ToolsLinks::hooks().Libra_AddCurrent));
  // All five buttons lead into Command2_Click with their Command value.
  for (int i = 0; i < static_cast<int>(Command2.size()); ++i)
    connect(Command2[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
}

void Morpher::buildOptions() {
  for (const OptionPlace& o : OptionPlaces) {
    auto* box = new QCheckBox(captionOf(o.index), this);
    box->setGeometry(o.place);
    box->setFocusPolicy(Qt::NoFocus);
    // A box placed above the window's top edge is hidden.
    box->setVisible(o.place.top() >= 0);
    // clicked fires only on a user click, not on setChecked, so Q_A_Click and Event_Activate can
    // set the boxes without re-entering Q_A_Action.
    connect(box, &QCheckBox::clicked, this, [this, i = o.index] { Q_A_Action(i); });
    Q_A[static_cast<size_t>(o.index)] = box;
  }
  CntNo = popup(this, {358, 114, 94, 22});
  connect(CntNo, &QComboBox::currentIndexChanged, this, [this] { CntNo_Click(); });
  ChNo = popup(this, {456, 114, 68, 22});
  connect(ChNo, &QComboBox::currentIndexChanged, this, [this] { ChNo_Click(); });
}

// The width never changes; only the height switches between the collapsed and the expanded band.
void Morpher::setHeight(int height) { setFixedSize(Width, height); }

// ---- the engine ----

void Morpher::MorphFun() {
  // The protected bytes are set on each run, after SetFilt has copied the option flags over
  // ExcFPar, so no option can let them morph.
  for (int p : SoundDesign::ProtectedProgramBytes) ExcFPar[static_cast<size_t>(p)] = 1;
  // A bank or program out of the table's range gives a null target, which ends the run below.
  const bool inTable = MphBn >= 0 && MphBn < BankCount && MphPr >= 0 && MphPr < D::BankSlots;
  const auto base = SoundDesign::bytesOf(M::MRH.get());
  const auto target =
      SoundDesign::bytesOf(inTable ? D::EVL_PROG[static_cast<size_t>(MphBn)][static_cast<size_t>(MphPr)].get() : nullptr);
  // without both programs the steps stay as they were
  if (!base || !target) return;
  // The steps are built into a separate buffer and copied into Morphers only when morph succeeds,
  // so a failed morph leaves the previous steps in place.
  auto steps = std::make_unique<Morphing::Steps>();
  if (!Morphing::morph(*base, *target, ExcFPar, D::sp_min, D::sp_max, *steps)) return;
  for (int s = 0; s < Morphing::StepCount; ++s)
    M::Morphers[static_cast<size_t>(s)] = SoundDesign::programOf((*steps)[static_cast<size_t>(s)]);
}

void Morpher::SetFilt() {
  // Only the first 400 flags are copied into ExcFPar; the protected bytes are forced on again by
  // the MorphFun call that always follows.
  const Morphing::HeldFlags flags = Morphing::preserveFlags(M::UseCurMph);
  std::copy(flags.begin(), flags.begin() + 400, ExcFPar.begin());
}

// Unlike Q_A_Action, this flips the flag itself and then shows it on the box; CheckVal maps a flag
// of 0 or 1 to the box state.
void Morpher::Q_A_Click(int index) {
  if (index < 0 || index >= static_cast<int>(Q_A.size())) return;
  int& flag = M::UseCurMph[static_cast<size_t>(index)];
  flag = flag == 0 ? 1 : 0;
  Q_A[static_cast<size_t>(index)]->setChecked(CheckVal[static_cast<size_t>(flag)]);
  // The controller option plays no part in the byte filter, so the steps are not recomputed for
  // it.
  if (index == Morphing::UseController) return;
  SetFilt();
  MorphFun();
}

void Morpher::Q_A_Action(int index) {
  if (index < 0 || index >= static_cast<int>(Q_A.size())) return;
  M::UseCurMph[static_cast<size_t>(index)] = Q_A[static_cast<size_t>(index)]->isChecked() ? 1 : 0;
  if (index == Morphing::UseController) return;
  SetFilt();
  MorphFun();
}

void Morpher::qSv_ValueChanged() { qSv_Change(); }

void Morpher::qSv_Change() {
  const int v = qSv->value();
  // SlidTag holds the last value sent, so a repeated value sends nothing.
  if (v == SlidTag) return;
  PerLab->setText(QStringLiteral("%1 %").arg(v));
  // With Live Scroll checked, each sent step is also displayed.
  sendStep(v, CB1->isChecked());
  SlidTag = v;
}

void Morpher::sendStep(int value, bool display) {
  // A value outside the steps, or a step with no program, sends nothing.
  if (value < 0 || value >= Morphing::StepCount) return;
  if (const ProgramRef& step = M::Morphers[static_cast<size_t>(value)]) ProgramSend::Send_Edit_Program(*step, display);
}

// ---- the window ----

QString Morpher::labelText() const {
  const QString base = M::MRH ? ProgramGrids::rowName(M::MRH.get()).trimmed() : QString();
  // With base "Pad" and row "B012  Bells" the label reads "Pad to -> B012  Bells"; with no base
  // program it starts with " to -> ".
  return base + QStringLiteral(" to -> ") + PrGrid->currentText().trimmed();
}

void Morpher::showLabel() {
  const QString text = labelText();
  // two names of wide letters take a smaller, narrower font rather than losing their ends
  MorphLabel->setFont(ShellText::fittedFont(labelFont_, {text}, MorphLabel->contentsRect().width()));
  MorphLabel->setText(text);
}

void Morpher::BankX_Click(int bank) {
  if (bank < 0 || bank >= BankCount) return;
  {
    // The blocker keeps clear, addItem and setCurrentIndex from calling PrGrid_Change on a
    // half-filled list; PrGrid_Change is called once, explicitly, at the end.
    const QSignalBlocker quiet(PrGrid);
    PrGrid->clear();
    for (int i = 0; i < D::BankSlots; ++i) {
      const ProgramRef& p = D::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(i)];
      // Bank 1, slot index 4 reads "B005  " followed by the program's name.
      PrGrid->addItem(QStringLiteral("%1%2  %3")
                          .arg(QChar(u'A' + bank))
                          .arg(i + 1, 3, 10, QLatin1Char('0'))
                          .arg(ProgramGrids::rowName(p.get())));
    }
    PrGrid->setCurrentIndex(0);
  }
  // The font is fitted after the list is filled, so the widest row counts.
  fitProgramRows();
  // MphBn is set before PrGrid_Change, so MorphFun takes its target from the new bank.
  MphBn = bank;
  PrGrid_Change();  // what selecting the first row does
}

void Morpher::fitProgramRows() {
  QStringList rows;
  for (int i = 0; i < PrGrid->count(); ++i) rows.push_back(PrGrid->itemText(i).trimmed());
  QStyleOptionComboBox face;
  face.initFrom(PrGrid);
  // The width of the text field inside the popup's frame and arrow, less 2 pixels, is the room
  // each row must fit.
  const QRect text = PrGrid->style()->subControlRect(QStyle::CC_ComboBox, &face, QStyle::SC_ComboBoxEditField, PrGrid);
  // A name of wide letters takes a smaller size rather than losing its end.
  if (programPointSize_ > 0) ShellText::fitFont(PrGrid, rows, text.width() - 2, programPointSize_);
}

void Morpher::PrGrid_Change() {
  const int row = PrGrid->currentIndex();
  // While GONOT is set, as under Event_Open's guard, the change is skipped entirely: MphPr, the
  // label and the steps stay as they were.
  if (row < 0 || Declarations::GONOT) return;
  MphPr = row;
  showLabel();
  MorphFun();
  // Moving to 0 and then to 100 makes the slider emit valueChanged for each move even when it
  // already stood at 100, so through qSv_Change the new steps at both ends are sent unless SlidTag
  // already holds that value.
  qSv->setValue(0);
  qSv->setValue(100);
  const int v = qSv->value();
  if (SlidTag != v) {
    PerLab->setText(QStringLiteral("%1 %").arg(v));
    sendStep(v, true);
    SlidTag = v;
  }
}

void Morpher::Command2_Click(int index) {
  switch (index) {
    case Close:
      // Close keeps the window alive: it is collapsed and hidden, not deleted.
      setHeight(CollapsedHeight);
      hide();
      break;
    case More: setHeight(height() == ExpandedHeight ? CollapsedHeight : ExpandedHeight); break;
    case Hide: setHeight(CollapsedHeight); break;
    case Get:
      // The edit buffer is copied into a new program, so later edits do not change the base; with
      // no edit buffer the old base stays, but the label and the steps are still refreshed.
      if (D::EVL_EDIT) {
        ProgramRef base = newProgram();
        base->CopyFrom(*D::EVL_EDIT);
        M::MRH = std::move(base);
      }
      showLabel();
      MorphFun();
      break;
    case AddToLib:
      // The button is disabled while the hook is empty, and the call is guarded as well.
      if (auto& add = ToolsLinks::hooks().Libra_AddCurrent) add();
      break;
    default: break;
  }
}

void Morpher::CntNo_Click() {
  // The row is the controller number; -1, for an empty popup, is ignored.
  if (CntNo->currentIndex() >= 0) M::Morph_Cnt = CntNo->currentIndex();
}

void Morpher::ChNo_Click() {
  // Rows 0 to 15 stand for "Chn. 1" to "Chn. 16".
  if (ChNo->currentIndex() >= 0) M::Morph_CHn = ChNo->currentIndex();
}

bool Morpher::ChangeTrans_MouseDown() {
  TransWin::open(this, TransparencySlot);
  return false;
}

void Morpher::Event_Open() {
  // A flag of 1 shows as a checked box.
  CheckVal[1] = true;
  {
    // Adding to an empty popup selects row 0 and emits the change, which without these blockers
    // would overwrite the stored controller and channel with 0.
    const QSignalBlocker quietController(CntNo);
    const QSignalBlocker quietChannel(ChNo);
    for (int n = 0; n < ControllerCount; ++n) CntNo->addItem(QString::fromStdString(D::CCCol[static_cast<size_t>(n)]));
    for (int c = 1; c <= ChannelCount; ++c) ChNo->addItem(QStringLiteral("Chn. %1").arg(c));
  }
  {
    // Under the guard PrGrid_Change returns at once, so the popup shows bank A but nothing is
    // morphed or sent.
    Declarations::GonotGuard lock;
    BankX_Click(0);
  }
  // Hide collapses the window to its upper band.
  Command2_Click(Hide);
  // Get takes the base program from the edit buffer and morphs toward the program currently in
  // MphPr.
  Command2_Click(Get);
  // Flips option 0 and, unless 0 is the controller option, rebuilds ExcFPar and the steps from the
  // flags.
  Q_A_Click(0);
  if (M::Morph_Cnt == 0) M::Morph_Cnt = DefaultController;
  const int channel = M::Morph_CHn;
  // The popups are no longer blocked, so their handlers write these same values back; a stored
  // controller of 0 has become 30 above and shows as row 30.
  CntNo->setCurrentIndex(M::Morph_Cnt);
  ChNo->setCurrentIndex(channel);
}

void Morpher::Event_Activate() {
  showLabel();
  // On each activation the boxes are set again from UseCurMph through CheckVal.
  for (size_t i = 0; i < Q_A.size(); ++i) Q_A[i]->setChecked(CheckVal[M::UseCurMph[i] == 1 ? 1 : 0]);
  Command2[AddToLib]->setEnabled(static_cast<bool>(ToolsLinks::hooks().Libra_AddCurrent));
  // Every child has NoFocus, so the window itself takes focus and typed keys reach keyPressEvent.
  setFocus(Qt::ActiveWindowFocusReason);
}

bool Morpher::Event_CancelClose(bool appQuitting) {
  // While the application is shutting down the close is accepted, so the window can go.
  if (appQuitting) return false;
  setHeight(CollapsedHeight);
  hide();
  return true;
}

bool Morpher::Event_KeyDown(const QString& key) {
  // Returning false lets the key go on after the note is played.
  Key_Piano_Module::PlayNoteON(key);
  return false;
}

bool Morpher::event(QEvent* e) {
  // Each activation, including the first show, refreshes the label, the boxes and the Add to Lib
  // button before the base class handles the event.
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QWidget::event(e);
}

void Morpher::closeEvent(QCloseEvent* e) {
  if (Event_CancelClose(QCoreApplication::closingDown()))
    e->ignore();
  else
    e->accept();
}

void Morpher::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // click() emits clicked, so Return runs Command2_Click(Close) exactly as a mouse press on the
    // button would.
    Command2[Close]->click();  // the window's default button
    return;
  }
  Event_KeyDown(e->text());
  e->ignore();
}
