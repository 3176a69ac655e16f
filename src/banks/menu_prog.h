#pragma once

#include <QList>
#include <QMenuBar>
#include <QString>

class QAction;
class QMenu;

// The program banks window's menu bar: File, Edit, MIDI, Program, Options,
// Snap Shots, Model, Help. It holds only item names, texts and shortcuts;
// the window binds its handlers to the items by name.
class MenuProg : public QMenuBar {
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

  // The item of a name anywhere in the bar (submenus too), or nullptr.
  QAction* item(const QString& name) const;
  // Every item in bar and menu order, separators and submenu parents
  // included, top-level titles not.
  QList<QAction*> items() const;
  QMenu* menu(const QString& name) const;

 private:
  QMenu* addTitle(const char* name, const char* text);
  QMenu* addSubmenu(QMenu* parent, const char* name, const char* text);
  QAction* addItem(QMenu* menu, const char* name, const char* text, const char* shortcut = "");
};
