#pragma once

#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <QString>
#include <functional>

class QAction;
class QMenu;

// A menu bar of named items: every title, submenu and item carries its name
// as object name, and the window that installs the bar binds its handlers to
// those names. The bar holds only names, texts and shortcuts.
class NamedMenuBar : public QMenuBar {
  Q_OBJECT
 public:
  using QMenuBar::QMenuBar;

  // The first item of a name anywhere in the bar (submenus too), or nullptr.
  QAction* item(const QString& name) const;
  // Every item in bar and menu order, separators and submenu parents
  // included, top-level titles not.
  QList<QAction*> items() const;
  // A top-level menu by its name ("FileMenu" ...), or nullptr.
  QMenu* menu(const QString& name) const;

  // A shortcut as written for the instrument's home platform ("Cmd+Shift+
  // Option+L") in this platform's terms: Cmd is Ctrl, Option is Alt.
  static QKeySequence shortcut(const QString& text);

 protected:
  QMenu* addTitle(const char* name, const char* text);
  QMenu* addSubmenu(QMenu* parent, const char* name, const char* text);
  // A text "-" makes a separator. No item moves to an application menu,
  // whatever its text says.
  QAction* addItem(QMenu* menu, const char* name, const char* text, const char* shortcut = "");
};
