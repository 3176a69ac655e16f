/*
 * Builds and runs the V-Piano tool window: a drawn keyboard whose key events become note messages
 * on the global channel, two wheels sending modulation and pitch bend, and three labels that each
 * point one hidden shared slider at the channel, the velocity or the octave. Notes the mouse
 * starts are kept in played_, so their release ends exactly the note that was started even if the
 * channel or octave changed meanwhile. Notes played elsewhere only repaint keys. One window is
 * shared through a guarded pointer and deleted on a program-state reset.
 */
#include "piano/v_piano.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include "base/resources/pictures.h"
#include "controls/grand_piano_class.h"
#include "controls/parameter_p.h"
#include "core/playing/note_messages.h"
#include "core/state/declarations.h"
#include "core/state/key_piano_module.h"
#include "core/state/program_state.h"
#include "midi/computer_keyboard_piano.h"

namespace K = Key_Piano_Module;

namespace {

constexpr int StartWidth = 900;
// Minimum and maximum share this height, so the user can only change the width.
constexpr int WindowHeight = 120;
constexpr int MinWidth = 200;
constexpr int MaxWidth = 1480;
// Rest value of the pitch wheel on its 0..127 range; releasing the wheel returns it here.
constexpr int PitchCentre = 64;
const QColor Back(0x29, 0x29, 0x29);

void styleLabel(QLabel* label, const QString& help) {
  QFont f = label->font();
  f.setPixelSize(12);  // the window's sizes are pixels, its text too
  label->setFont(f);
  label->setStyleSheet("color: #A6A6FF;");
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (!help.isEmpty()) label->setToolTip(help);
}

constexpr int ModulationWheel = 30;
constexpr int PitchWheel = 31;

ParameterP* makeWheel(QWidget* parent, const QRect& at, int type) {
  auto* wheel = new ParameterP(parent);
  wheel->setGeometry(at);
  wheel->CntType = type;
  wheel->Min = 0;
  wheel->Max = 127;
  // Called last, after the type and range are set.
  wheel->Event_Open();  // takes its size from its picture
  return wheel;
}

}  // namespace

void VPiano::PianoLabel::mousePressEvent(QMouseEvent* e) {
  // Accepting the press makes Qt deliver the matching release to this label.
  e->accept();  // so that the release comes here
  if (mouseDown) mouseDown();
}

void VPiano::PianoLabel::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (mouseUp) mouseUp();
}

void VPiano::SharedSlider::leaveEvent(QEvent* e) {
  // The base handler runs first, then the callback may hide the slider.
  QSlider::leaveEvent(e);
  if (mouseExit) mouseExit();
}

void VPiano::TransButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, AppResources::RoundT());
}

void VPiano::TransButton::mousePressEvent(QMouseEvent* e) {
  // An ignored press travels on to the parent window, while the callback still runs.
  e->ignore();  // the press is not taken
  if (mouseDown) mouseDown();
}

QPointer<VPiano>& VPiano::shared() {
  // A QPointer becomes null when the window is deleted, so current() then answers nullptr and
  // instance() builds a new one.
  static QPointer<VPiano> window;
  return window;
}

VPiano* VPiano::current() { return shared().data(); }

VPiano* VPiano::instance() {
  // The constructor ends with show(), so a first call also shows the window.
  if (!shared()) shared() = new VPiano;
  return shared();
}

std::function<void(QWidget*, int)>& VPiano::transparencyPopup() {
  static std::function<void(QWidget*, int)> popup;
  return popup;
}

VPiano::VPiano()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint) {
  setWindowTitle("V-Piano");
  // a player's tool: it never keeps the program running on its own
  setAttribute(Qt::WA_QuitOnClose, false);
  // StrongFocus lets typed keys reach keyPressEvent, where they play notes.
  setFocusPolicy(Qt::StrongFocus);
  resize(StartWidth, WindowHeight);
  setMinimumSize(MinWidth, WindowHeight);
  setMaximumSize(MaxWidth, WindowHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Back);
  setPalette(pal);

  GrandP = new GrandPiano_Class(this);
  GrandP->setGeometry(70, 11, 744, 108);
  GrandP->Backcolor = Back;
  GrandP->DragMe = true;
  connect(GrandP, &GrandPiano_Class::Key_ON, this, &VPiano::GrandP_Key_ON);
  connect(GrandP, &GrandPiano_Class::Key_OFF, this, &VPiano::GrandP_Key_OFF);

  ModC11 = makeWheel(this, QRect(39, 13, 19, 90), ModulationWheel);
  connect(ModC11, &ParameterP::ValueChanged, this, &VPiano::ModC11_ValueChanged);
  WheelC11 = makeWheel(this, QRect(11, 13, 18, 90), PitchWheel);
  connect(WheelC11, &ParameterP::ValueChanged, this, &VPiano::WheelC11_ValueChanged);
  connect(WheelC11, &ParameterP::MouseUp, this, &VPiano::WheelC11_MouseUp);

  MIDIbox = new PianoLabel(this);
  MIDIbox->setGeometry(822, 40, 51, 13);
  styleLabel(MIDIbox, "MIDI Channel");
  // Labels act on release; the release points the shared slider at their value.
  MIDIbox->mouseUp = [this] { Label_MouseUp(Target::Channel); };

  LabVol = new PianoLabel(this);
  LabVol->setGeometry(822, 64, 53, 13);
  styleLabel(LabVol, "Piano Note Velocity");
  LabVol->mouseUp = [this] { Label_MouseUp(Target::Velocity); };

  CTrans = new TransButton(this);
  CTrans->setGeometry(856, 10, 17, 18);
  CTrans->setToolTip("Window Transparency");
  CTrans->mouseDown = [this] { CTrans_MouseDown(); };
  // Decides once, at construction, whether the transparency button is visible.
  CTrans_Open();

  LabOct = new PianoLabel(this);
  LabOct->setGeometry(822, 85, 53, 13);
  styleLabel(LabOct, QString());
  LabOct->mouseUp = [this] { Label_MouseUp(Target::Octave); };

  Slid = new SharedSlider(Qt::Vertical, this);
  Slid->setGeometry(870, 30, 30, 82);
  Slid->setSingleStep(1);
  Slid->setPageStep(20);
  Slid->setTracking(true);
  // Hidden until a label's release shows it; leaving it hides it again.
  Slid->hide();
  connect(Slid, &QSlider::valueChanged, this, &VPiano::Slid_ValueChanged);
  Slid->mouseExit = [this] { Slid_MouseExit(); };

  Event_Open();
  show();
}

void VPiano::Event_Open() {
  // Every open restarts at the start transposition; the octave label shows Transp / 12.
  Transp = PianoKeys::StartTransposition;
  LabOct->setText(QString::fromStdString(PianoKeys::labelText(Target::Octave, Transp / 12)));
  showLabels();
  K::VPiano_Win = 1;
}

void VPiano::showLabels() {
  LabVol->setText(QString::fromStdString(PianoKeys::labelText(Target::Velocity, K::MIDIVolume)));
  MIDIbox->setText(QString::fromStdString(PianoKeys::labelText(Target::Channel, K::MIDI_CH)));
}

void VPiano::Event_Activate() {
  // other windows may have changed the channel or the velocity
  showLabels();
  setFocus(Qt::ActiveWindowFocusReason);
}

// During application shutdown the close is accepted; otherwise the window hides and the close is
// refused.
bool VPiano::Event_CancelClose(bool appQuitting) {
  if (appQuitting) return false;
  hide();
  return true;
}

bool VPiano::Event_KeyDown(const QString& key) {
  // Every key press is taken and handed to the key module as its text, even when it plays nothing.
  K::PlayNoteON(key);
  return true;
}

void VPiano::setStatus(const QString& text) { GrandP->SetParamerStat(text); }

void VPiano::FirePiano(int note, int velocity) {
  // Notes of 128 and up are dropped without sending anything.
  if (note < 128) K::sendPlayed(NoteMessages::noteOn(K::MIDI_CH, note, velocity));
}

void VPiano::GrandP_Key_ON(int key) {
  // A key with no note under the current transposition does nothing.
  const auto note = PianoKeys::noteOfKey(key, Transp);
  if (!note) return;
  if (played_.held(key)) {
    // dragged back onto a key still sounding: played again as it started
    const SoundingNote& s = *played_.find(key);
    // The note re-sent uses the recorded channel and note but the current velocity.
    K::sendPlayed(NoteMessages::noteOn(s.channel, s.note, K::MIDIVolume));
  } else {
    played_.start(key, {*note, K::MIDI_CH, K::MIDIVolume});
    FirePiano(*note, K::MIDIVolume);
  }
  setStatus(QString::fromStdString(PianoKeys::playStatus(K::MIDI_CH, *note, K::MIDIVolume)));
}

void VPiano::GrandP_Key_OFF(int key) {
  // A mouse-started note ends on its recorded channel and note, so changing channel or octave
  // while holding a key still silences the right note.
  if (const auto s = played_.stop(key)) {
    K::sendPlayed(NoteMessages::noteOff(s->channel, s->note, 0));
  } else if (const auto note = PianoKeys::noteOfKey(key, Transp)) {
    // a key drawn pressed by a note played elsewhere: the release ends it too
    K::sendPlayed(NoteMessages::noteOff(K::MIDI_CH, *note, 0));
  }
}

void VPiano::ModC11_ValueChanged() {
  // Modulation goes out on the global channel with the wheel's 0..127 value.
  const int v = ModC11->Value;
  setStatus("Modul: " + QString::number(v));
  K::sendPlayed(NoteMessages::modulation(K::MIDI_CH, v));
}

void VPiano::WheelC11_ValueChanged() {
  const int v = WheelC11->Value;
  setStatus("Pitch: " + QString::number(v));
  K::sendPlayed(NoteMessages::pitchBend(K::MIDI_CH, v));
}

void VPiano::WheelC11_MouseUp() {
  // The centre bend is sent here as well as the wheel being set, so the instrument always gets the
  // reset.
  WheelC11->SetValue(PitchCentre);
  K::sendPlayed(NoteMessages::pitchBend(K::MIDI_CH, PitchCentre));
}

void VPiano::Label_MouseUp(Target target) {
  Adj = Target::None;  // the slider's own changes below are not the user's
  // setMinimum, setMaximum and setValue can all emit valueChanged; with Adj at None those
  // emissions change nothing. For the octave, Transp 24 sets the slider to 2.
  const PianoKeys::SliderRange range = PianoKeys::sliderRange(target);
  Slid->setMinimum(range.minimum);
  Slid->setMaximum(range.maximum);
  switch (target) {
    case Target::Channel: Slid->setValue(K::MIDI_CH); break;
    case Target::Velocity: Slid->setValue(K::MIDIVolume); break;
    case Target::Octave: Slid->setValue(Transp / 12); break;
    case Target::None: break;
  }
  Adj = target;
  Slid->show();
  Slid->raise();
}

void VPiano::Slid_ValueChanged() {
  const int v = Slid->value();
  switch (Adj) {
    case Target::Channel:
      K::MIDI_CH = v;
      MIDIbox->setText(QString::fromStdString(PianoKeys::labelText(Adj, v)));
      break;
    case Target::Velocity:
      K::MIDIVolume = v;
      LabVol->setText(QString::fromStdString(PianoKeys::labelText(Adj, v)));
      break;
    case Target::Octave:
      // Transp stays a multiple of 12: slider value 3 gives 36.
      Transp = 12 * v;
      LabOct->setText(QString::fromStdString(PianoKeys::labelText(Adj, Transp / 12)));
      break;
    case Target::None: break;
  }
}

void VPiano::Slid_MouseExit() {
  Slid->hide();
  // Focus returns to the window so typed keys play again.
  setFocus(Qt::OtherFocusReason);
}

// Shown only on macOS builds and only once a transparency pop-up is installed.
void VPiano::CTrans_Open() { CTrans->setVisible(Declarations::MACX && transparencyPopup() != nullptr); }

void VPiano::CTrans_MouseDown() {
  // The pop-up is given this window and slot TransparencySlot.
  if (transparencyPopup()) transparencyPopup()(this, TransparencySlot);
}

void VPiano::ResizeMe() {
  // The keyboard takes the width minus 146 and the controls follow its right edge r: at width 900
  // it becomes 754 wide, r is 824, labels move to 830, the button to 874 and the slider to 878.
  GrandP->resize(width() - 146, GrandP->height());
  const int r = GrandP->x() + GrandP->width();
  CTrans->move(r + 50, CTrans->y());
  for (QLabel* label : {static_cast<QLabel*>(MIDIbox), static_cast<QLabel*>(LabOct), static_cast<QLabel*>(LabVol)})
    label->move(r + 6, label->y());
  Slid->move(r + 54, Slid->y());
}

void VPiano::NoteON(int note) {
  // Notes with no key under the current transposition are not drawn.
  if (const auto key = PianoKeys::keyOfNote(note, Transp)) GrandP->PaintKeyDN(*key);
}

void VPiano::NoteOFF(int note) {
  const auto key = PianoKeys::keyOfNote(note, Transp);
  // a key the mouse still holds stays down: its release must still end its note
  if (key && !played_.held(*key)) GrandP->PaintKeyUP(*key);
}

bool VPiano::event(QEvent* e) {
  // Activation refreshes the labels and focus; the event still reaches QWidget.
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QWidget::event(e);
}

void VPiano::closeEvent(QCloseEvent* e) {
  // closingDown() is true while the application shuts down, so the close is then accepted.
  if (Event_CancelClose(QCoreApplication::closingDown()))
    e->ignore();
  else
    e->accept();
}

void VPiano::keyPressEvent(QKeyEvent* e) {
  if (Event_KeyDown(e->text()))
    e->accept();
  else
    e->ignore();
}

void VPiano::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // the first layout holds until the user resizes the window
  if (e->oldSize().isValid() && GrandP) ResizeMe();
}

namespace {
// A program-state reset deletes the window, nulling the shared pointer, and drops the pop-up, so
// the next instance() builds a fresh window with the button hidden.
ProgramState::Registration pianoReset{[] {
  delete VPiano::current();
  VPiano::transparencyPopup() = nullptr;
}};
}  // namespace
