#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

// The note status strip: a small floating strip that shows the computer
// keyboard's new octave or velocity for one second, then closes itself.
// Keys typed while it has the focus play like anywhere else.
class StatWin : public QWidget {
  Q_OBJECT
 public:
  // The shared strip, created (and shown) when none exists, also again
  // after it has closed itself.
  static StatWin* instance();
  // The strip if it exists, without creating it.
  static StatWin* current();

  // Sets the text, counts the second afresh and shows the strip.
  void showText(const QString& text);

  void Event_Activate();
  // Plays the key; answers false (not handled).
  bool Event_KeyDown(const QString& key);
  void Timer1_Action();

  QLabel* Stat = nullptr;
  QTimer Timer1;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  StatWin();
  static QPointer<StatWin>& shared();
};
