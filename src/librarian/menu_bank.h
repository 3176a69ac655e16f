#pragma once

#include "base/menu_bar/named_menu_bar.h"

// The bank manager's menu bar: File, Bank, Librarian, MIDI, Options, Help. It
// holds only item names, texts and shortcuts; the window binds its handlers
// to the items by name and retitles four of them with the bank it shows.
class MenuBank : public NamedMenuBar {
  Q_OBJECT
 public:
  explicit MenuBank(QWidget* parent = nullptr);

  void Untitled0();  // "File"
  void Untitled2();  // "&Bank"
  void Untitled3();  // "Librarian"
  void Untitled4();  // "MIDI"
  void Untitled5();  // "Options"
  void Untitled6();  // "Help"
};
