/*
 * Builds menus whose titles, submenus and items carry their names as object names, and finds them
 * again by walking the bar. items flattens every menu depth-first, so item and the menu bindings
 * see submenu entries as well. shortcut turns a shortcut written with Cmd and Option into a
 * portable key sequence.
 */
#include "base/menu_bar/named_menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

QMenu* NamedMenuBar::addTitle(const char* name, const char* text) {
  QMenu* m = addMenu(QString::fromUtf8(text));
  m->setObjectName(QString::fromLatin1(name));
  // The name goes on both the menu and its action: menu() matches the menu, while items() and
  // item() match actions.
  m->menuAction()->setObjectName(QString::fromLatin1(name));
  return m;
}

QMenu* NamedMenuBar::addSubmenu(QMenu* parent, const char* name, const char* text) {
  QMenu* m = parent->addMenu(QString::fromUtf8(text));
  m->setObjectName(QString::fromLatin1(name));
  m->menuAction()->setObjectName(QString::fromLatin1(name));
  // NoRole keeps the platform from moving the entry into the application menu because of its text.
  m->menuAction()->setMenuRole(QAction::NoRole);
  return m;
}

QAction* NamedMenuBar::addItem(QMenu* menu, const char* name, const char* text, const char* shortcut) {
  const QString caption = QString::fromUtf8(text);
  QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  a->setMenuRole(QAction::NoRole);
  // A separator still takes the name but no shortcut.
  if (!a->isSeparator()) a->setShortcut(NamedMenuBar::shortcut(QString::fromLatin1(shortcut)));
  return a;
}

namespace {
void collect(const QMenu* m, QList<QAction*>& out) {
  for (QAction* a : m->actions()) {
    out += a;
    // The parent action is added before its submenu's entries, so every submenu parent precedes
    // its children.
    if (a->menu()) collect(a->menu(), out);
  }
}
}  // namespace

QList<QAction*> NamedMenuBar::items() const {
  QList<QAction*> all;
  for (QAction* title : actions())
    if (QMenu* m = title->menu()) collect(m, all);
  return all;
}

QAction* NamedMenuBar::item(const QString& name) const {
  // A linear search over the depth-first list, so the first match in menu order wins.
  for (QAction* a : items())
    if (a->objectName() == name) return a;
  return nullptr;
}

QMenu* NamedMenuBar::menu(const QString& name) const {
  for (QAction* title : actions())
    if (title->menu() && title->menu()->objectName() == name) return title->menu();
  return nullptr;
}

QKeySequence NamedMenuBar::shortcut(const QString& text) {
  // Empty text gives an empty sequence, meaning no shortcut.
  if (text.isEmpty()) return {};
  const QStringList parts = text.split(QLatin1Char('+'));
  // "Cmd+'" and a "+" key: the key is whatever follows the last modifier
  QStringList out;
  for (int i = 0; i < parts.size(); ++i) {
    const QString& p = parts[i];
    if (p == QLatin1String("Cmd")) out << QStringLiteral("Ctrl");
    else if (p == QLatin1String("Option")) out << QStringLiteral("Alt");
    else if (p == QLatin1String("Shift")) out << QStringLiteral("Shift");
    else {
      // Example: "Cmd++" splits into "Cmd", "", ""; the first non-modifier is at index 1, and
      // joining "" and "" gives "+", so the result is "Ctrl++".
      out << parts.mid(i).join(QLatin1Char('+'));
      break;
    }
  }
  return QKeySequence(out.join(QLatin1Char('+')), QKeySequence::PortableText);
}
