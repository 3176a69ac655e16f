#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>

// Drives pop-up menus as the user does: the item highlighted, then Return.
// A menu that waits for its choice (the category menu) is answered from a
// timer armed before the click that opens it.
namespace MenuDriver {

// The first visible pop-up menu, or nullptr.
inline QMenu* openMenu() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) return m;
  return nullptr;
}

// Chooses the enabled item of the open menu whose text starts with `text`.
inline bool choose(const QString& text) {
  QMenu* m = openMenu();
  if (!m) return false;
  for (QAction* a : m->actions())
    if (!a->isSeparator() && a->text().startsWith(text)) {
      if (!a->isEnabled()) return false;
      m->setActiveAction(a);
      QTest::keyClick(m, Qt::Key_Return);
      return true;
    }
  return false;
}

inline bool& lastChoiceMade() {
  static bool made = false;
  return made;
}

// Chooses `text` in the next menu that opens within about two seconds.
inline void chooseInNextMenu(const QString& text) {
  lastChoiceMade() = false;
  auto* timer = new QTimer;
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, text, ticks] {
    if (QMenu* m = openMenu()) {
      lastChoiceMade() = choose(text);
      if (!lastChoiceMade()) m->close();  // a menu waiting for its choice would hang the test
    } else if (++*ticks < 400) {
      return;
    }
    timer->stop();
    timer->deleteLater();
  });
  timer->start(5);
}

}  // namespace MenuDriver
