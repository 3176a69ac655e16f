/*
 * Wires a NamedMenuBar to handlers by name: each command item's trigger calls run with its name,
 * each top-level menu's opening calls refresh, and enable sets each item from a predicate on its
 * name.
 */
#include "base/menu_bar/menu_bindings.h"

#include <QAction>
#include <QMenu>

#include "base/menu_bar/named_menu_bar.h"

namespace MenuBindings {

void connect(NamedMenuBar* bar, QObject* context, std::function<void(const QString&)> run,
             std::function<void()> refresh) {
  for (QAction* a : bar->items()) {
    if (a->isSeparator() || a->menu()) continue;
    const QString name = a->objectName();
    // The name is captured by value so each item's lambda runs its own name; the connection ends
    // when context is destroyed.
    QObject::connect(a, &QAction::triggered, context, [run, name] { run(name); });
  }
  for (QAction* title : bar->actions())
    if (QMenu* m = title->menu()) QObject::connect(m, &QMenu::aboutToShow, context, [refresh] { refresh(); });
}

void enable(NamedMenuBar* bar, const std::function<bool(const QString&)>& ready) {
  for (QAction* a : bar->items()) {
    if (a->isSeparator() || a->menu()) continue;
    a->setEnabled(ready(a->objectName()));
  }
}

}  // namespace MenuBindings
