#pragma once

#include <QPointer>
#include <QString>

#include "editor/section/pop_out_window.h"

class EditACon;

// The section window: a borderless window holding a complete second program
// panel at scale 1, moved so that only one section shows. Its controls edit
// live; from its activation until the editor window is activated again the
// engine repeats every display update on its panel (ModuleNew::Win_FlashEA).
class FlashEA : public PopOutWindow {
  Q_OBJECT
 public:
  // The shared window, created hidden on first use.
  static FlashEA* shared();
  // The window when it has been created, else nullptr (nothing is created).
  static FlashEA* existing();

  EditACon* EA = nullptr;

  void Event_Activate() override;
  // Shows the window with section 1..10 of its panel; others change nothing.
  void ShowMe(int section);

 private:
  FlashEA();
  static QPointer<FlashEA>& instance();
};
