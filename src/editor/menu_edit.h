#pragma once

#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;

// The editor window's menu bar: eight menus of named items. The bar holds only
// names, texts, shortcuts and check marks; the editor window binds its
// handlers to the items by name (EditX::AddMenuHandlers). Items that would
// sit in an application menu elsewhere are ordinary items here.
class MenuEdit : public QMenuBar {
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
  // Every item in bar and menu order, separators included, titles not.
  QList<QAction*> items() const;
  // A top-level menu by its name ("FileMenu" ...), or nullptr.
  QMenu* menu(const QString& name) const;

  // An item's Index (Display items), or -1.
  static int indexOf(const QAction* item);
  // A shortcut as written for the instrument's home platform ("Cmd+Shift+
  // Option+L") in this platform's terms: Cmd is Ctrl, Option is Alt.
  static QKeySequence shortcut(const QString& text);

 private:
  MenuEdit();
  QMenu* addTitle(const char* name, const char* text);
  QAction* addItem(QMenu* menu, const char* name, const char* text, const char* shortcut = "", int index = -1);
  static QPointer<MenuEdit>& instance();
};
