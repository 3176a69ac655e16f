#pragma once

#include <QPointer>

#include "editor/section/pop_out_window.h"

class SeqAE;

// The detached sequencer window: a borderless window holding a complete
// second sequencer panel at scale 1, moved so that only one track's row
// shows. Its controls edit live; from its activation until the editor window
// is activated again the engine repeats every sequencer update on its panel
// (ModuleNew::Win_FlashSQ). It is only ever hidden, never closed.
class FlashSQ : public PopOutWindow {
  Q_OBJECT
 public:
  // The shared window, created hidden on first use.
  static FlashSQ* shared();
  // The window when it has been created, else nullptr.
  static FlashSQ* existing();

  SeqAE* SQ = nullptr;

  void Event_Activate() override;
  // Shows the window with track 1..4 of its panel; others change nothing.
  void ShowMe(int track);

 private:
  FlashSQ();
  static QPointer<FlashSQ>& instance();
};
