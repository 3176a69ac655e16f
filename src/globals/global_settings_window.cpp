/*
 * The shared base of the global-settings windows. It builds one control per placement from the
 * model's global table and connects their signals only once all are built. Each user change
 * becomes localChange or channelChange. Display writes go through showValue under GonotGuard, so
 * every handler ignores them. A static QPointer slot records the open window: sharedInstance fills
 * it, Event_Close empties it, and the destructor clears Win_Main when the window dies still
 * recorded. Every activation asks the instrument for its globals.
 */
#include "globals/global_settings_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "core/state/declaration_module.h"
#include "core/state/declarations.h"
#include "core/state/program_module.h"
#include "core/state/program_state.h"
#include "editor/section/flash_ea.h"
#include "midi/ziz_midi_module.h"

namespace {

constexpr int RowHeight = 22;
constexpr int CaptionWidth = 36;

QFont pixelFont(int pixels) {
  QFont f;
  f.setPixelSize(pixels);
  return f;
}

// Takes the view's explicit size, so the text needs no terminating null.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

template <class Widget>
Widget* at(const std::array<Widget*, GlobalParams::StoreSize>& controls, int index) {
  // An index outside the store gives nullptr; an index inside it gives the entry, which is nullptr
  // where the window built no control.
  if (index < 0 || index >= GlobalParams::StoreSize) return nullptr;
  return controls[static_cast<size_t>(index)];
}

ProgramState::Registration windowReset{[] {
  // The open window is deleted at once rather than closed, so Event_Close never runs. The
  // destructor then sees the slot still pointing at it and clears Win_Main.
  if (GlobalSettingsWindow* w = GlobalSettingsWindow::openWindow()) {
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    delete w;
  }
}};

}  // namespace

GlobalSettingsWindow::GlobalSettingsWindow(int model, QSize size, std::span<const Placement> placements,
                                           QRect okButton)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      model_(model) {
  setWindowTitle("Global Settings");
  setFixedSize(size);
  // Application-modal, and deleted when closed.
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_DeleteOnClose);
  // The window itself takes the keys, so typing plays the computer-keyboard piano.
  setFocusPolicy(Qt::StrongFocus);
  setFont(pixelFont(12));

  build(placements);
  PushButton1 = new QPushButton("OK", this);
  PushButton1->setGeometry(okButton);
  PushButton1->setFont(pixelFont(11));
  PushButton1->setDefault(true);
  connectHandlers();
}

GlobalSettingsWindow::~GlobalSettingsWindow() {
  if (slot() == this) Declaration_Module::Win_Main = 0;  // ended without closing (at quit)
}

QPointer<GlobalSettingsWindow>& GlobalSettingsWindow::slot() {
  static QPointer<GlobalSettingsWindow> open;
  return open;
}

GlobalSettingsWindow* GlobalSettingsWindow::openWindow() { return slot().data(); }

QLabel* GlobalSettingsWindow::addLabel(int number, const QString& caption, QRect where) {
  auto* label = new QLabel(caption, this);
  label->setGeometry(where);
  labels_[number] = label;
  return label;
}

void GlobalSettingsWindow::build(std::span<const Placement> placements) {
  using GlobalParams::ControlKind;
  for (const Placement& p : placements) {
    const GlobalParams::GlobalRow* row = GlobalParams::rowOf(model_, p.index);
    // Indices the model's table lacks are skipped.
    if (!row) continue;
    const auto i = static_cast<size_t>(p.index);
    std::vector<QWidget*> parts;
    if (row->control != ControlKind::Check)
      parts.push_back(addLabel(row->labelNumber, text(row->label),
                               QRect(p.labelX, p.y, p.controlX - p.labelX - 4, RowHeight)));
    switch (row->control) {
      case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setGeometry(p.controlX, p.y, p.controlWidth, RowHeight);
        slider->setRange(0, row->max);
        slider->setSingleStep(1);
        slider->setPageStep(20);
        slider->setTracking(true);  // every position is reported while it is dragged
        // The value is set before any handler is connected, so it reports nothing; the caption
        // reads "0" until showValue writes it.
        slider->setValue(row->captionOffset);
        auto* caption = new QLabel("0", this);
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(p.controlX + p.controlWidth + 4, p.y, CaptionWidth, RowHeight);
        sliders_[i] = slider;
        captions_[i] = caption;
        parts.push_back(slider);
        parts.push_back(caption);
        break;
      }
      case ControlKind::Popup: {
        auto* popup = new QComboBox(this);
        popup->setGeometry(p.controlX, p.y, p.controlWidth, RowHeight + 2);
        for (std::string_view item : row->items) popup->addItem(text(item));
        popups_[i] = popup;
        parts.push_back(popup);
        break;
      }
      case ControlKind::Check: {
        auto* box = new QCheckBox(text(row->label), this);
        box->setGeometry(p.labelX, p.y, p.controlX + p.controlWidth - p.labelX, RowHeight);
        boxes_[i] = box;
        parts.push_back(box);
        break;
      }
    }
    // Hidden rows are still built, so showValue and the accessors find their controls.
    if (row->hidden)
      for (QWidget* w : parts) w->setVisible(false);
  }
}

// Connected only once every popup holds its items, so filling them reports nothing.
void GlobalSettingsWindow::connectHandlers() {
  for (int i = 0; i < GlobalParams::StoreSize; ++i) {
    const auto k = static_cast<size_t>(i);
    if (sliders_[k]) connect(sliders_[k], &QSlider::valueChanged, this, [this, i] { VS_ValueChanged(i); });
    if (popups_[k])
      connect(popups_[k], &QComboBox::currentIndexChanged, this, [this, i] { qSc_Change(i); });
    if (boxes_[k]) connect(boxes_[k], &QCheckBox::toggled, this, [this, i] { qSk_Action(i); });
  }
  connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

QSlider* GlobalSettingsWindow::VS(int index) const { return at(sliders_, index); }
QLabel* GlobalSettingsWindow::Qsp(int index) const { return at(captions_, index); }
QComboBox* GlobalSettingsWindow::qSc(int index) const { return at(popups_, index); }
QCheckBox* GlobalSettingsWindow::qSk(int index) const { return at(boxes_, index); }

QLabel* GlobalSettingsWindow::SText(int number) const {
  const auto it = labels_.find(number);
  return it == labels_.end() ? nullptr : it->second;
}

void GlobalSettingsWindow::showValue(int index, int stored) {
  const GlobalParams::GlobalRow* row = GlobalParams::rowOf(model_, index);
  if (!row) return;
  // shownValue turns the stored value into the control's position, while the caption is worked out
  // from the stored value itself.
  const int shown = GlobalParams::shownValue(*row, stored);
  if (QSlider* slider = VS(index)) {
    slider->setValue(shown);
    Qsp(index)->setText(QString::fromStdString(GlobalParams::captionOf(*row, stored)));
  }
  if (QComboBox* popup = qSc(index)) popup->setCurrentIndex(shown);
  if (QCheckBox* box = qSk(index)) box->setChecked(GlobalParams::ticked(stored));
}

void GlobalSettingsWindow::VS_ValueChanged(int index) {
  if (Declarations::GONOT) return;
  const GlobalParams::GlobalRow* row = GlobalParams::rowOf(model_, index);
  QSlider* slider = VS(index);
  if (!row || !slider) return;
  // Here the caption is worked out from the slider's position, since no stored value is at hand.
  Qsp(index)->setText(QString::fromStdString(GlobalParams::captionOf(*row, slider->value())));
  localChange(index, slider->value());
}

void GlobalSettingsWindow::qSc_Change(int index) {
  QComboBox* popup = qSc(index);
  // currentIndex is -1 for an empty popup; such a change is dropped.
  if (Declarations::GONOT || !popup || popup->currentIndex() < 0) return;
  if (index == GlobalParams::ChannelIndex)
    channelChange(popup->currentIndex());
  else
    localChange(index, popup->currentIndex());
}

void GlobalSettingsWindow::qSk_Action(int index) {
  QCheckBox* box = qSk(index);
  if (Declarations::GONOT || !box) return;
  const bool on = box->isChecked();
  if (!on) {
    // The question may wait in a message box, while the instrument goes on
    // talking and the window may even be closed.
    const QPointer<GlobalSettingsWindow> alive(this);
    const bool go = allowUntick(index);
    if (!alive) return;
    {
      Declarations::GonotGuard quiet;
      // Under the guard, the box is set to match the answer without reporting. Cancel ticks it
      // again and sends nothing; OK leaves it unticked and sends 0.
      box->setChecked(!go);  // the box shows the answer, whatever arrived meanwhile
    }
    if (!go) return;
  }
  // Ticking a box is sent straight away as 1, with no question.
  localChange(index, on ? 1 : 0);
}

void GlobalSettingsWindow::PushButton1_Action() { close(); }

bool GlobalSettingsWindow::Event_KeyDown(const QString& key) {
  // Always answers false; the key is only played.
  if (!key.isEmpty() && FlashEA::notePlayer()) FlashEA::notePlayer()(key);
  return false;
}

void GlobalSettingsWindow::Event_Open() {
  // The store is displayed under the guard, so filling the controls sends nothing back out.
  Declaration_Module::Win_Main = 1;
  Declarations::GonotGuard quiet;
  displayStore();
}

void GlobalSettingsWindow::Event_Activate() {
  // Focus is taken from any child, so keys reach the window and play notes.
  if (QWidget* focused = focusWidget(); focused && focused != this) focused->clearFocus();
  setFocus();
  ZIZ_MIDI_Module::Dump_Reqest(ZIZ_MIDI_Module::CmdGlobalRequest, Program_Module::Cur_SBn, Program_Module::Cur_SPr);
}

void GlobalSettingsWindow::Event_Close() {
  Declaration_Module::Win_Main = 0;
  // The slot is cleared only if it records this window, so a newer window stays recorded.
  if (slot() == this) slot() = nullptr;
}

bool GlobalSettingsWindow::event(QEvent* e) {
  // The base handles the event first; activation work follows.
  const bool handled = QWidget::event(e);
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return handled;
}

void GlobalSettingsWindow::closeEvent(QCloseEvent* e) {
  Event_Close();
  e->accept();
}

void GlobalSettingsWindow::keyPressEvent(QKeyEvent* e) {
  Event_KeyDown(e->text());
  // The key is not taken, so Return still answers the default button.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
    PushButton1->click();
  else
    QWidget::keyPressEvent(e);
}
