#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// A borderless window in front of the editor that shows one part of a panel
// of its own (the section window, the detached sequencer track): the panel is
// moved so that only that part lies inside the window. Keys typed into it
// play the computer-keyboard piano; its activation is the subclass's.
class PopOutWindow : public QWidget {
  Q_OBJECT
 public:
  virtual void Event_Activate() = 0;
  // Plays the key on the computer-keyboard piano; answers false (not handled).
  bool Event_KeyDown(const QString& key);

  // The computer-keyboard piano (Key_Piano_Module::PlayNoteON), installed by
  // the MIDI side; until then a typed key plays nothing.
  static std::function<void(const QString& key)>& notePlayer();

 protected:
  PopOutWindow();
  // Shows the window at the size of the part, the panel moved to (panelLeft,
  // panelTop), in front and active.
  void showPart(const QString& title, QWidget& panel, int panelLeft, int panelTop, QSize size);

  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};
