/*
 * Builds one main window showing the program name and the model from ModuleNew. A QPointer holds
 * it, so instance() builds a fresh window once the old one is gone.
 */
#include "app/plain_main_window.h"

#include <QLabel>

#include "core/state/module_new.h"

PlainMainWindow::PlainMainWindow() {
  // Closing deletes the window, which nulls shared().
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Corvanta");
  resize(1150, 700);
  const QString model = ModuleNew::isKeyboard() ? "Doruz Keyboard" : ModuleNew::isDesktop() ? "Doruz Desktop" : "";
  auto* label = new QLabel("Corvanta\n" + model, this);
  label->setAlignment(Qt::AlignCenter);
  setCentralWidget(label);
}

QPointer<PlainMainWindow>& PlainMainWindow::shared() {
  static QPointer<PlainMainWindow> window;
  return window;
}

PlainMainWindow* PlainMainWindow::instance() {
  if (!shared()) shared() = new PlainMainWindow;
  return shared();
}

PlainMainWindow* PlainMainWindow::current() { return shared(); }
