#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// "Preferences": how the on-screen controls answer the mouse. A choice goes
// into Pref_Module::Pref_Control the moment it is made, so the next wheel
// turn or knob drag follows it; the preferences file is written when the
// window closes, whichever way.
class PrefWin : public QWidget {
  Q_OBJECT

 public:
  // The shared window: created, and shown, when none exists.
  static PrefWin* shared();
  static PrefWin* existing();

  void Event_Activate();
  void ECcom_Change(int index);
  void PushButton1_Action();
  void Event_Close();

  QTabWidget* TabPanel1 = nullptr;
  // By the preference each edits: 0 wheel direction, 1 knob motion, 2
  // sequencer control (laid out beyond the window's edge, as designed).
  std::array<QComboBox*, 3> ECcom{};
  std::array<QLabel*, 13> ST{};  // elements 4, 5 and 12
  QPushButton* PushButton1 = nullptr;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  PrefWin();
  static QPointer<PrefWin>& instance();
  // Chooses a row as the user would, running the change rule.
  void choose(int index, int row);
};
