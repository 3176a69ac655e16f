/*
 * Sets up the borderless pop-out window, sends window activation to the subclass, and forwards
 * typed text to a shared static note player used by every pop-out window.
 */
#include "editor/section/pop_out_window.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPalette>

#include "controls/canvas.h"

std::function<void(const QString&)>& PopOutWindow::notePlayer() {
  static std::function<void(const QString&)> player;
  return player;
}

PopOutWindow::PopOutWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  // With delete-on-close off, closing only hides the window, so it and its panel survive for the
  // next showPart.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QStringLiteral("---"));
  setMinimumSize(64, 64);
  resize(777, 433);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, rgb(0x00002F));
  setPalette(pal);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
}

void PopOutWindow::showPart(const QString& title, QWidget& panel, int panelLeft, int panelTop, QSize size) {
  if (!title.isEmpty()) setWindowTitle(title);
  panel.move(panelLeft, panelTop);
  // Fixing the window to the part's size keeps the rest of the moved panel outside the window.
  setFixedSize(size);
  show();
  raise();
  activateWindow();
}

bool PopOutWindow::Event_KeyDown(const QString& key) {
  // a key without text (a modifier, an arrow) plays nothing
  if (!key.isEmpty() && notePlayer()) notePlayer()(key);
  return false;
}

bool PopOutWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QWidget::event(e);
}

void PopOutWindow::keyPressEvent(QKeyEvent* e) {
  Event_KeyDown(e->text());
  // The event is ignored, so Qt treats the key as unhandled here, which matches Event_KeyDown's
  // false answer.
  e->ignore();
}
