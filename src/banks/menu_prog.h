#pragma once

#include "base/menu_bar/named_menu_bar.h"

// The program banks window's menu bar: File, Edit, MIDI, Program, Options,
// Snap Shots, Model, Help. It holds only item names, texts and shortcuts;
// the window binds its handlers to the items by name.
class MenuProg : public NamedMenuBar {
  Q_OBJECT
 public:
  explicit MenuProg(QWidget* parent = nullptr);

  void Untitled1();  // "&File"
  void Untitled2();  // "&Edit"
  void Untitled3();  // "MIDI"
  void Untitled4();  // "Program"
  void Untitled5();  // "Options"
  void Untitled6();  // "Snap Shots"
  void Untitled7();  // "Model"
  void Untitled8();  // "Help"
};
