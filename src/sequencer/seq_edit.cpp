/*
 * Shows one shared top-level window that edits the 16 steps of one track. A slider, a piano key or
 * a received note all lead to ChangeStepVal. That method clamps the value to the track, moves the
 * piano keys, repaints the step's boxes and slider, and sends the step as its parameter unless
 * GO_NOT is set. loadTrack reads the edit program with GO_NOT raised, so showing or reloading a
 * track sends nothing. Program_Module::SeqEdit_Win is true while the window exists, and a
 * program-state reset deletes it.
 */
#include "sequencer/seq_edit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

#include "controls/canvas.h"
#include "controls/grand_piano_class.h"
#include "core/captions/caption_module.h"
#include "core/engine/param_engine.h"
#include "core/sequencer/step_data.h"
#include "core/state/declaration_module.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "sequencer/painted_box.h"

namespace {

// On a program-state reset any open window is deleted; the QPointer in instance() then reads null,
// so shared() builds a fresh window.
ProgramState::Registration reset{[] {
  if (SeqEdit* w = SeqEdit::existing()) delete w;
}};

QString latin(const std::string& s) { return QString::fromStdString(s); }

QToolButton* arrow(QWidget* parent, Qt::ArrowType type, int x, int y, int h) {
  auto* b = new QToolButton(parent);
  b->setArrowType(type);
  b->setGeometry(x, y, 13, h);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A frame of four lines, as the step buttons and octave buttons draw them.
void lines(Canvas& g, const std::array<std::pair<QPoint, QPoint>, 4>& ends, const std::array<QColor, 4>& colours) {
  for (size_t i = 0; i < ends.size(); ++i) g.line(ends[i].first, ends[i].second, colours[i]);
}

}  // namespace

// A QPointer nulls itself when its widget is deleted, whether by WA_DeleteOnClose or by the reset
// above.
QPointer<SeqEdit>& SeqEdit::instance() {
  static QPointer<SeqEdit> w;
  return w;
}

SeqEdit* SeqEdit::existing() { return instance().data(); }

// The window is shown here only when it is created; ShowMe shows and raises it on every call.
SeqEdit* SeqEdit::shared() {
  QPointer<SeqEdit>& w = instance();
  if (!w) {
    w = new SeqEdit();
    w->show();
  }
  return w;
}

SeqEdit::SeqEdit() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                          Qt::WindowMinimizeButtonHint) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  setWindowTitle(QStringLiteral("Sequencer Edit"));
  setFixedSize(870, 431);

  // Each step column stacks a slider, a painted step button below it and a value box under that,
  // all at columnLeft(i).
  for (int i = 0; i < 16; ++i) {
    const int left = StepEntry::columnLeft(i);
    auto* s = new QSlider(Qt::Vertical, this);
    s->setGeometry(left, 21, 32, 153);
    s->setRange(0, StepEntry::HighestValue);
    s->setValue(StepEntry::HighestValue);
    // the step value grows upwards: slider value 127 (step value 0) at the bottom
    s->setInvertedAppearance(true);
    s->setInvertedControls(true);
    s->setSingleStep(1);
    s->setPageStep(24);
    s->setTracking(true);
    // valueChanged also fires for setValue from ChangeStepVal. That re-enters ChangeStepVal with
    // the same value, whose own setValue then changes nothing and emits nothing, so the loop stops
    // after one round.
    connect(s, &QSlider::valueChanged, this, [this, i] { Slid_ValueChanged(i); });
    Slid[static_cast<size_t>(i)] = s;

    auto* button = new PaintedBox(this);
    button->setGeometry(left, 186, 40, 19);
    button->onPaint = [this, i](Canvas& g, int w, int h) {
      // Only the current step paints sunk.
      if (i == Cur_Pos) ButS_Dn(g, i, 0, 0, w, h);
      else ButS_Up(g, i, 0, 0, w, h);
    };
    button->onPress = [this, i] { ButS_MouseDown(i); };
    ButS[static_cast<size_t>(i)] = button;

    auto* value = new PaintedBox(this);
    value->setGeometry(left, 206, 40, 19);
    value->onPaint = [this, i](Canvas& g, int, int) {
      g.text(QString::number(StepVal[static_cast<size_t>(i)]), QPoint(10, 14),
             TextStyle{QStringLiteral("Arial"), 10, false, rgb(0xFFFFFF)});
    };
    ButN[static_cast<size_t>(i)] = value;
  }

  KBar = new PaintedBox(this);
  KBar->setGeometry(33, 234, 802, 16);
  // KBar shows note names per octave and NBar shows note numbers; both follow transp.
  KBar->onPaint = [this](Canvas& g, int, int) { paintBar(g, true); };
  NBar = new PaintedBox(this);
  NBar->setGeometry(33, 343, 802, 16);
  NBar->onPaint = [this](Canvas& g, int, int) { paintBar(g, false); };

  GrandP = new GrandPiano_Class(this);
  GrandP->setGeometry(57, 250, 754, 92);
  GrandP->Backcolor = rgb(0x292929);
  GrandP->DragMe = false;
  connect(GrandP, &GrandPiano_Class::Key_ON, this, [this](int key) { GrandP_Key_ON(key); });

  for (int i = 0; i < 2; ++i) {
    auto* b = new PaintedBox(this);
    b->setGeometry(i == 0 ? 33 : 815, 252, 20, 90);
    // The pressed flag is shared through a shared_ptr by this button's paint, press and release
    // handlers, so each of the two buttons keeps its own state.
    auto pressed = std::make_shared<bool>(false);
    b->onPaint = [this, pressed](Canvas& g, int w, int h) { paintOctaveButton(g, w, h, *pressed); };
    // Button 0 (left) lowers the piano octave and button 1 (right) raises it.
    b->onPress = [this, b, pressed, i] {
      *pressed = true;
      b->update();
      ButO_MouseDown(i);
    };
    b->onRelease = [b, pressed] {
      *pressed = false;
      b->update();
    };
    ButO[static_cast<size_t>(i)] = b;
  }

  // The S arrows make the small transpose and the O arrows the octave transpose, both through
  // transpose().
  TransSUp = arrow(this, Qt::UpArrow, 814, 115, 11);
  TransSDown = arrow(this, Qt::DownArrow, 814, 126, 12);
  TransOUp = arrow(this, Qt::UpArrow, 833, 115, 11);
  TransODown = arrow(this, Qt::DownArrow, 833, 126, 12);
  connect(TransSUp, &QToolButton::clicked, this, [this] { TransS_Up(); });
  connect(TransSDown, &QToolButton::clicked, this, [this] { TransS_Down(); });
  connect(TransOUp, &QToolButton::clicked, this, [this] { TransO_Up(); });
  connect(TransODown, &QToolButton::clicked, this, [this] { TransO_Down(); });

  StaticText1 = new QLabel(QStringLiteral("Key offset:"), this);
  StaticText1->setFont(controlFont(QStringLiteral("Arial"), 11, false));
  QPalette grey = StaticText1->palette();
  grey.setColor(QPalette::WindowText, rgb(0xC0C0C0));
  StaticText1->setPalette(grey);
  StaticText1->setGeometry(33, 369, 66, 20);

  OfsKey = new QComboBox(this);
  OfsKey->setEditable(false);  // only the listed offsets can be chosen
  for (std::string_view row : StepEntry::KeyOffsetRows)
    OfsKey->addItem(QString::fromLatin1(row.data(), static_cast<qsizetype>(row.size())));
  OfsKey->setGeometry(99, 368, 72, 20);
  // The combo opens on the row of the current KeyOffset.
  OfsKey->setCurrentIndex(StepEntry::rowOfKeyOffset(KeyOffset));
  connect(OfsKey, &QComboBox::currentIndexChanged, this, [this](int row) { OfsKey_Change(row); });

  AutoI = new QCheckBox(this);
  AutoI->setGeometry(44, 405, 11, 11);
  // Auto Increment starts ticked.
  AutoI->setChecked(true);

  PushButton1 = new QPushButton(QStringLiteral("OK"), this);
  PushButton1->setGeometry(755, 401, 80, 20);
  PushButton1->setAutoDefault(false);
  connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

  // SeqEdit_Win is cleared again both by closeEvent and by the destructor.
  Program_Module::SeqEdit_Win = true;
}

SeqEdit::~SeqEdit() { Program_Module::SeqEdit_Win = false; }

// ---- entry ----

void SeqEdit::ChangeStepVal(int step, int value) {
  // A step outside 0..15, or a value StepEntry does not accept, leaves everything untouched and
  // sends nothing.
  if (step < 0 || step > 15 || !StepEntry::acceptable(value)) return;
  // tracks 2..4 stop at RST: the window never shows or sends what the track cannot hold
  value = SequencerStep::clampToTrack(SeqN, value);
  // The piano shows each step value as key value / 2, so values 60 and 61 both light key 30.
  GrandP->PaintKeyUP(StepVal[static_cast<size_t>(step)] / 2);
  GrandP->PaintKeyDN(value / 2);
  StepVal[static_cast<size_t>(step)] = value;
  ButS[static_cast<size_t>(step)]->update();
  ButN[static_cast<size_t>(step)]->update();
  // moving the slider runs its handler now, which makes the step current
  Slid[static_cast<size_t>(step)]->setValue(StepEntry::HighestValue - value);
  // With GO_NOT set, the window shows the value but sends nothing to the engine.
  if (GO_NOT) return;
  const int n = SequencerStep::parameter(SeqN, step);
  ModuleNew::SendParamChange(1, n, 0, n, value, true);
}

void SeqEdit::ChangeStepNo(int step) {
  // Choosing the step that is already current changes nothing and repaints nothing.
  if (step < 0 || step > 15 || step == Cur_Pos) return;
  const int before = Cur_Pos;
  Cur_Pos = step;
  // The old and the new step buttons are repainted so that only the new one is sunk.
  ButS[static_cast<size_t>(before)]->update();
  ButS[static_cast<size_t>(step)]->update();
}

void SeqEdit::Slid_ValueChanged(int index) {
  ChangeStepNo(index);
  // The slider position is turned back into a step value: slider 100 gives HighestValue - 100.
  ChangeStepVal(index, StepEntry::HighestValue - Slid[static_cast<size_t>(index)]->value());
}

void SeqEdit::GrandP_Key_ON(int key) {
  // A key that pianoValue maps to no value for the current octave is ignored.
  if (const auto value = StepEntry::pianoValue(key, transp)) ChangeStepVal(Cur_Pos, *value);
}

void SeqEdit::ButS_MouseDown(int index) { ChangeStepNo(index); }

void SeqEdit::ButO_MouseDown(int index) { ChangeTrans(index == 0 ? -1 : 1); }

void SeqEdit::ChangeTrans(int delta) {
  // The octave stays within 0..HighestOctave, so pressing the left button at octave 0 leaves it at
  // 0.
  transp = std::clamp(transp + delta, 0, StepEntry::HighestOctave);
  KBar->update();
  NBar->update();
}

void SeqEdit::ChangeByKey(int note) {
  ChangeStepVal(Cur_Pos, StepEntry::receivedValue(note, KeyOffset));
  if (!AutoI->isChecked()) return;
  // With Auto Increment, the current step advances and wraps from 16 back to 1.
  ChangeStepNo(Cur_Pos < 15 ? Cur_Pos + 1 : 0);
}

void SeqEdit::loadTrack() {
  const ProgramRef edit = Declaration_Module::EVL_EDIT;
  // Without an edit program the window keeps what it shows.
  if (!edit) return;
  // GO_NOT is saved and restored rather than cleared, so a caller that is already quiet, such as
  // ShowMe, stays quiet afterwards.
  const bool quiet = GO_NOT;
  const int current = Cur_Pos;
  GO_NOT = true;
  for (int i = 0; i < 16; ++i)
    ChangeStepVal(i, edit->byte(static_cast<size_t>(SequencerStep::parameter(SeqN, i))));
  // Each slider that moved made its own step current through Slid_ValueChanged, so the step
  // current before loading is restored here.
  ChangeStepNo(current);
  GO_NOT = quiet;
}

// The id argument is not used. GO_NOT is raised for both the load and the step change, so opening
// the window sends nothing.
void SeqEdit::ShowMe(int, int track) {
  GO_NOT = true;
  SeqN = std::clamp(track, 0, 3);
  loadTrack();
  ChangeStepNo(0);
  GO_NOT = false;
  show();
  raise();
  activateWindow();
}

void SeqEdit::transpose(StepEntry::Transpose kind) {
  // what the track holds now, not what the window last showed
  loadTrack();
  // transposeShift may refuse the whole transpose, and then nothing changes. Otherwise every step
  // gets the same shift and is sent. A shifted value StepEntry does not accept leaves that step as
  // it was.
  const auto shift = StepEntry::transposeShift(kind, StepVal);
  if (!shift) return;
  for (int i = 0; i < 16; ++i) ChangeStepVal(i, StepVal[static_cast<size_t>(i)] + *shift);
}

void SeqEdit::TransS_Up() { transpose(StepEntry::Transpose::SmallUp); }
void SeqEdit::TransS_Down() { transpose(StepEntry::Transpose::SmallDown); }
void SeqEdit::TransO_Up() { transpose(StepEntry::Transpose::OctaveUp); }
void SeqEdit::TransO_Down() { transpose(StepEntry::Transpose::OctaveDown); }

void SeqEdit::OfsKey_Change(int row) {
  // keyOffsetOfRow receives the current offset, which it can fall back on for a row it does not
  // list.
  KeyOffset = StepEntry::keyOffsetOfRow(row, KeyOffset);
  // an entry that is not a listed row shows the offset kept
  if (row != StepEntry::rowOfKeyOffset(KeyOffset)) OfsKey->setCurrentIndex(StepEntry::rowOfKeyOffset(KeyOffset));
}

void SeqEdit::PushButton1_Action() { close(); }

// ---- painting ----

namespace {
// A step button: raised (unselected) or sunk (the current step).
void stepButton(Canvas& g, const QString& label, int x, int y, int w, int h, bool selected) {
  const QColor light = rgb(0x3D91ED), dark = rgb(0x0E4D91);
  g.fillRect(QRect(x + 2, y + 2, w - 5, h - 5), selected ? rgb(0x041A31) : rgb(0x07274B));
  // A black outer frame comes first, then an inner bevel: light on the top and left with dark on
  // the bottom and right when raised, swapped when sunk. A sunk label also moves one pixel right
  // and down.
  lines(g, {{{QPoint(x, y), QPoint(x + w - 2, y)}, {QPoint(x + w - 2, y), QPoint(x + w - 2, y + h - 2)},
             {QPoint(x + w - 2, y + h - 2), QPoint(x, y + h - 2)}, {QPoint(x, y + h - 2), QPoint(x, y)}}},
        {Qt::black, Qt::black, Qt::black, Qt::black});
  lines(g, {{{QPoint(x + 1, y + 1), QPoint(x + w - 2, y + 1)}, {QPoint(x + 1, y + 1), QPoint(x + 1, y + h - 3)},
             {QPoint(x + w - 3, y + 1), QPoint(x + w - 3, y + h - 3)},
             {QPoint(x + 1, y + h - 3), QPoint(x + w - 3, y + h - 3)}}},
        selected ? std::array<QColor, 4>{dark, dark, light, light} : std::array<QColor, 4>{light, light, dark, dark});
  g.text(label, selected ? QPoint(x + 10, y + 14) : QPoint(x + 9, y + 13),
         TextStyle{QStringLiteral("Arial"), 11, false, selected ? rgb(0xFFFFFF) : rgb(0x04C8A6)});
}
}  // namespace

void SeqEdit::ButS_Up(Canvas& g, int step, int x, int y, int w, int h) const {
  stepButton(g, latin(StepEntry::stepButtonLabel(StepVal[static_cast<size_t>(step)])), x, y, w, h, false);
}

void SeqEdit::ButS_Dn(Canvas& g, int step, int x, int y, int w, int h) const {
  stepButton(g, latin(StepEntry::stepButtonLabel(StepVal[static_cast<size_t>(step)])), x, y, w, h, true);
}

void SeqEdit::paintOctaveButton(Canvas& g, int w, int h, bool pressed) const {
  const QColor light = rgb(0x808080);
  const QColor dark = Qt::black;
  // The same bevel idea with grey and black; the colours swap while the button is held.
  lines(g, {{{QPoint(0, 0), QPoint(w, 0)}, {QPoint(0, 0), QPoint(0, h)}, {QPoint(w - 1, 0), QPoint(w - 1, h - 1)},
             {QPoint(0, h - 1), QPoint(w, h - 1)}}},
        pressed ? std::array<QColor, 4>{dark, dark, light, light} : std::array<QColor, 4>{light, light, dark, dark});
}

void SeqEdit::paintBar(Canvas& g, bool names) const {
  // There are seven labels 125 pixels apart, one per octave from transp up. At transp 2 the
  // numbers are 24, 36, … 96.
  for (int i = 0; i <= 6; ++i) {
    const int note = 12 * transp + 12 * i;
    const QString text = names ? latin(CaptionModule::KeyListCol(note)) : QString::number(note);
    g.text(text, QPoint(20 + 125 * i, 10), TextStyle{QStringLiteral("Arial"), 12, false, rgb(0xFFFFFF)});
  }
}

void SeqEdit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PainterCanvas g(p);
  g.fillRect(rect(), rgb(0x2E3335));
  g.text(QStringLiteral("To change Sequencer Step values select a step and press keys on your keyboard."),
         QPoint(210, 382), TextStyle{QStringLiteral("Arial"), 12, false, rgb(0xCC941E)});
  // Step numbers 1 to 9 start 3 pixels further right than 10 to 16, so the one-digit numbers sit
  // nearer the column's middle.
  for (int i = 0; i < 16; ++i)
    g.text(QStringLiteral("%1.").arg(i + 1), QPoint(StepEntry::columnLeft(i) + (i < 9 ? 7 : 4), 20),
           TextStyle{QStringLiteral("Arial"), 12, false, rgb(0xFFFFFF)});
  g.text(QStringLiteral("Xpose:"), QPoint(813, 105), TextStyle{QStringLiteral("Arial"), 10, false, rgb(0xFFFFFF)});
  g.text(QStringLiteral("Auto Increment"), QPoint(44 + 18, 405 + 8),
         TextStyle{QStringLiteral("Arial"), 10, false, rgb(0xFFFFFF)});
}

void SeqEdit::closeEvent(QCloseEvent* e) {
  Program_Module::SeqEdit_Win = false;
  e->accept();
}
