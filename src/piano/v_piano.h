#pragma once

#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QWidget>

#include <functional>

#include "core/playing/held_notes.h"
#include "core/playing/piano_keys.h"

class GrandPiano_Class;
class ParameterP;

// The window "V-Piano": an on-screen keyboard with pitch and modulation
// wheels, playing on the global channel; three labels pick the channel, the
// velocity and the octave through one shared slider. It also draws the notes
// played on the computer keyboard, the controller keyboard and the
// instrument. Its close box only hides it.
class VPiano : public QWidget {
  Q_OBJECT
 public:
  // The shared window, created (and shown) on first use.
  static VPiano* instance();
  // The window if it exists, without creating it.
  static VPiano* current();

  // The shell's transparency pop-up (window, slot); while none is installed
  // the transparency button is not shown.
  static std::function<void(QWidget* window, int slot)>& transparencyPopup();
  static constexpr int TransparencySlot = 9;

  // A label that reports its press and release (the release prepares the
  // shared slider).
  class PianoLabel : public QLabel {
   public:
    using QLabel::QLabel;
    std::function<void()> mouseDown;
    std::function<void()> mouseUp;

   protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
  };

  // The shared slider, which hides itself when the pointer leaves it.
  class SharedSlider : public QSlider {
   public:
    using QSlider::QSlider;
    std::function<void()> mouseExit;

   protected:
    void leaveEvent(QEvent* e) override;
  };

  // The transparency button.
  class TransButton : public QWidget {
   public:
    using QWidget::QWidget;
    std::function<void()> mouseDown;

   protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
  };

  // Which value the shared slider edits; None while it is prepared.
  using Target = PianoKeys::SliderTarget;

  int Transp = PianoKeys::StartTransposition;
  Target Adj = Target::None;

  GrandPiano_Class* GrandP = nullptr;
  ParameterP* ModC11 = nullptr;
  ParameterP* WheelC11 = nullptr;
  PianoLabel* MIDIbox = nullptr;
  PianoLabel* LabVol = nullptr;
  TransButton* CTrans = nullptr;
  PianoLabel* LabOct = nullptr;
  SharedSlider* Slid = nullptr;

  void GrandP_Key_ON(int key);
  void GrandP_Key_OFF(int key);
  void ModC11_ValueChanged();
  void WheelC11_ValueChanged();
  void WheelC11_MouseUp();
  // The mouse-up of a label prepares the slider for it.
  void Label_MouseUp(Target target);
  void CTrans_Open();
  void CTrans_MouseDown();
  void Slid_ValueChanged();
  void Slid_MouseExit();

  void Event_Open();
  void Event_Activate();
  // Answers true to refuse the close: the window hides unless the program quits.
  bool Event_CancelClose(bool appQuitting);
  bool Event_KeyDown(const QString& key);

  // Sends a note-on on the global channel; nothing above 127.
  void FirePiano(int note, int velocity);
  void ResizeMe();
  // Draw a note played elsewhere pressed or released; nothing is sent.
  void NoteON(int note);
  void NoteOFF(int note);

  // The notes the mouse started, by key.
  const HeldNotes& playedNotes() const { return played_; }

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  VPiano();
  static QPointer<VPiano>& shared();
  void setStatus(const QString& text);
  void showLabels();

  HeldNotes played_;
};
