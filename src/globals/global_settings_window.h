#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <span>

#include "core/globals/global_params.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// What the two "Global Settings" windows share: one control per row of the
// model's global table, found by control array and GlobalParamIndex, and
// the handlers that turn a user's change into a local change of the global
// store. The window holds no values of its own; everything it shows comes
// from PGlobals_Module::MAIN_PAR through the display routines, which write
// its controls with the screen-update flag held, and every handler ignores
// changes made while the flag is held.
//
// A movable modal window shown without waiting for it; closing it ends it,
// and the next use builds a new one that shows the store again.
class GlobalSettingsWindow : public QWidget {
  Q_OBJECT

 public:
  // Where a row's label and control sit. A slider's caption follows the
  // slider; a check box carries its caption itself and has no label.
  struct Placement {
    int index;
    int labelX;
    int y;
    int controlX;
    int controlWidth;
  };

  // Named access by GlobalParamIndex; nullptr where the window has no such
  // control.
  QSlider* VS(int index) const;
  QLabel* Qsp(int index) const;
  QComboBox* qSc(int index) const;
  QCheckBox* qSk(int index) const;
  // A label by its element number.
  QLabel* SText(int number) const;
  QPushButton* PushButton1 = nullptr;  // "OK"

  int model() const { return model_; }

  // The open global-settings window, if any (there is at most one: the
  // active model's). Closing a window forgets it at once, so the next use
  // builds a new one even before the closed one is gone.
  static GlobalSettingsWindow* openWindow();
  ~GlobalSettingsWindow() override;

  // Writes a stored value into the control of its index, kept inside the
  // control's range. The caller holds the screen-update flag, so nothing
  // shown goes back out. An index without a control changes nothing.
  void showValue(int index, int stored);

  void VS_ValueChanged(int index);
  void qSc_Change(int index);
  void qSk_Action(int index);
  void PushButton1_Action();
  // Plays the key on the computer-keyboard piano; answers false (not handled).
  bool Event_KeyDown(const QString& key);
  void Event_Open();
  void Event_Activate();
  void Event_Close();

 protected:
  GlobalSettingsWindow(int model, QSize size, std::span<const Placement> placements, QRect okButton);
  // The shared instance of a window class: the open one, or a new one that
  // has run its open event.
  template <class Window>
  static Window* sharedInstance() {
    if (auto* open = qobject_cast<Window*>(openWindow())) return open;
    auto* window = new Window;
    slot() = window;
    window->Event_Open();
    return window;
  }

  // A user's change of a global parameter.
  virtual void localChange(int index, int value) = 0;
  // A user's choice in the MIDI Channel popup.
  virtual void channelChange(int value) { localChange(GlobalParams::ChannelIndex, value); }
  // Asked before a check box's untick goes out; false keeps it ticked.
  virtual bool allowUntick(int) { return true; }
  // Shows the whole store (the model's display routine).
  virtual void displayStore() = 0;

  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  static QPointer<GlobalSettingsWindow>& slot();
  void build(std::span<const Placement> placements);
  QLabel* addLabel(int number, const QString& text, QRect where);
  void connectHandlers();

  int model_;
  std::array<QSlider*, GlobalParams::StoreSize> sliders_{};
  std::array<QLabel*, GlobalParams::StoreSize> captions_{};
  std::array<QComboBox*, GlobalParams::StoreSize> popups_{};
  std::array<QCheckBox*, GlobalParams::StoreSize> boxes_{};
  std::map<int, QLabel*> labels_;
};
