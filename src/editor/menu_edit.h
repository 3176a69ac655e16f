#pragma once

#include <QPointer>
#include <QString>

#include "base/menu_bar/named_menu_bar.h"

class QAction;
class QMenu;

// The editor window's menu bar: eight menus of named items. The bar holds only
// names, texts, shortcuts and check marks; the editor window binds its
// handlers to the items by name (EditX::AddMenuHandlers). Items that would
// sit in an application menu elsewhere are ordinary items here.
class MenuEdit : public NamedMenuBar {
  Q_OBJECT
 public:
  // The one bar, built on first use; the window it is installed in owns it.
  static MenuEdit* shared();
  static MenuEdit* existing();

  // One top-level menu each, in bar order.
  void Untitled1();  // "&File"
  void Untitled2();  // "&Edit"
  void Untitled3();  // "MIDI"
  void Untitled4();  // "Options"
  void Untitled5();  // "Snap Shots"
  void Untitled6();  // "Model"
  void Untitled7();  // "Display"
  void Untitled8();  // "Help"

  // The item of a name (and, for the Display items, an Index) anywhere in
  // the bar; nullptr when there is none. Separators are items too.
  QAction* item(const QString& name, int index = -1) const;

  // An item's Index (Display items), or -1.
  static int indexOf(const QAction* item);

 private:
  MenuEdit();
  QAction* addItem(QMenu* menu, const char* name, const char* text, const char* shortcut = "", int index = -1);
  static QPointer<MenuEdit>& instance();
};
