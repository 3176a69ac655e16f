#pragma once

#include "base/menu_bar/named_menu_bar.h"

// The phantom banks window's menu bar: File (bank files, filling from an
// instrument bank or the genetics top offspring, Close), Edit (program
// commands, initial programs, removing the bank) and MIDI (dumping the bank
// to the instrument). Names, texts and shortcuts only.
class PhanBar : public NamedMenuBar {
  Q_OBJECT
 public:
  explicit PhanBar(QWidget* parent = nullptr);

  void Untitled1();  // "&File"
  void Untitled2();  // "&Edit"
  void Untitled3();  // "MIDI"
};
