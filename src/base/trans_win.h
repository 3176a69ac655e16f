#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QSlider;

// The window-transparency popup: one slider, 10 % to 100 %, that sets how
// opaque a window is, live while dragging. The value is remembered for the
// run in Declaration_Module::TransPar, one slot per window (program banks
// window 5, bank manager and Morpher 7, virtual piano 9), also where the
// window system cannot make windows see-through. It hides as soon as another
// window becomes active.
class TransWin : public QWidget {
  Q_OBJECT

 public:
  static constexpr int MinPercent = 10;
  static constexpr int MaxPercent = 100;

  // The shared popup: created, and shown, on first use; kept for the run.
  static TransWin* shared();
  static TransWin* existing();

  // What a window's transparency control calls: the popup for that window.
  static void open(QWidget* window, int slot);
  // What a window calls as it opens to take its remembered value again
  // (nothing when none was chosen for its slot, or when it was 100 %).
  static void applyRemembered(QWidget* window, int slot);

  void ShowMe(QWidget* target, int slot);
  void Slider1_ValueChanged(int value);
  void Event_Open();
  void Event_Deactivate();

  int PIndex = 0;
  QPointer<QWidget> FFF;  // the window being adjusted, while it exists
  QSlider* Slider1 = nullptr;
  QLabel* StaticT = nullptr;

 protected:
  bool event(QEvent* e) override;

 private:
  TransWin();
  static QPointer<TransWin>& instance();
};
