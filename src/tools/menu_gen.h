#pragma once

#include "base/menu_bar/named_menu_bar.h"

// The "Program Genetics" window's menu bar: File (the bank manager, the
// phantom banks, Close) and Edit (Clear Top Offspring). Names, texts and
// shortcuts only; the window binds its handlers to the items by name.
class MenuGen : public NamedMenuBar {
  Q_OBJECT
 public:
  explicit MenuGen(QWidget* parent = nullptr);

  void Untitled1();  // "&File"
  void Untitled2();  // "Edit"
};
