#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string_view>

class NamedMenuBar;
class QObject;

// A window's table of menu handlers by item name, and the wiring of a named
// menu bar to it: every command item runs the handler bound to its name
// (names compared without regard to case), and each menu, as it opens,
// enables exactly the items whose handler can act now.
template <class Window>
struct MenuBinding {
  std::string_view name;
  bool (Window::*handler)();
  bool (*ready)();
};

template <class Window, size_t N>
const MenuBinding<Window>* findMenuBinding(const std::array<MenuBinding<Window>, N>& table, const QString& name) {
  for (const MenuBinding<Window>& b : table)
    if (name.compare(QLatin1String(b.name.data(), static_cast<qsizetype>(b.name.size())), Qt::CaseInsensitive) == 0)
      return &b;
  return nullptr;
}

// Runs a bound handler when it can act; false when the name has none or it
// cannot act now.
template <class Window, size_t N>
bool runMenuBinding(const std::array<MenuBinding<Window>, N>& table, Window* window, const QString& name) {
  const MenuBinding<Window>* b = findMenuBinding(table, name);
  if (!b || !b->ready()) return false;
  (window->*(b->handler))();
  return true;
}

namespace MenuBindings {

// Every command item's trigger goes to run(name); every menu's opening to
// refresh(). Separators and submenu parents are left alone.
void connect(NamedMenuBar* bar, QObject* context, std::function<void(const QString&)> run,
             std::function<void()> refresh);
// Enables each command item as ready(name) says.
void enable(NamedMenuBar* bar, const std::function<bool(const QString&)>& ready);

// Enables exactly the items whose bound handler can act now.
template <class Window, size_t N>
void enable(NamedMenuBar* bar, const std::array<MenuBinding<Window>, N>& table) {
  enable(bar, [&table](const QString& name) {
    const MenuBinding<Window>* b = findMenuBinding(table, name);
    return b && b->ready();
  });
}

// Binds the window's table to its bar: items run their handlers, and the
// enabling follows each time a menu opens (and now).
template <class Window, size_t N>
void bind(NamedMenuBar* bar, Window* window, const std::array<MenuBinding<Window>, N>& table) {
  connect(
      bar, window, [window, &table](const QString& name) { runMenuBinding(table, window, name); },
      [bar, &table] { enable(bar, table); });
  enable(bar, table);
}

}  // namespace MenuBindings
