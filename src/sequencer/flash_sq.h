#pragma once

#include <QPointer>
#include <QWidget>

class SeqAE;

// The detached sequencer window: a borderless window holding a complete
// second sequencer panel at scale 1, moved so that only one track's row
// shows. Its controls edit live; from its activation until the editor window
// is activated again the engine repeats every sequencer update on its panel
// (ModuleNew::Win_FlashSQ). It is only ever hidden, never closed.
class FlashSQ : public QWidget {
  Q_OBJECT
 public:
  // The shared window, created hidden on first use.
  static FlashSQ* shared();
  // The window when it has been created, else nullptr.
  static FlashSQ* existing();

  SeqAE* SQ = nullptr;

  void Event_Activate();
  // Plays the key on the computer-keyboard piano; answers false (not handled).
  bool Event_KeyDown(const QString& key);
  // Shows the window with track 1..4 of its panel; others change nothing.
  void ShowMe(int track);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  FlashSQ();
  static QPointer<FlashSQ>& instance();
};
