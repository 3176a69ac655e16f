/*
 * Shows a frameless strip that closes itself a second after it appears or is last updated.
 * instance() creates it on demand through a guarded pointer, which empties once the close deletes
 * the window, so the next call builds a fresh strip. Key presses play notes and are left
 * unhandled.
 */
#include "midi/stat_win.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "core/state/program_state.h"
#include "midi/computer_keyboard_piano.h"

namespace {
constexpr int StripWidth = 275;
constexpr int StripHeight = 20;
constexpr int ShowMs = 1000;
}  // namespace

// A function-local QPointer turns null when WA_DeleteOnClose deletes the strip, which is how
// instance() knows to build a new one.
QPointer<StatWin>& StatWin::shared() {
  static QPointer<StatWin> window;
  return window;
}

StatWin* StatWin::current() { return shared().data(); }

StatWin* StatWin::instance() {
  if (!shared()) shared() = new StatWin;
  return shared();
}

StatWin::StatWin() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);  // a strip on screen never keeps the program running
  // the strip only reports; the window being played from keeps the keys
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(StripWidth, StripHeight);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0x33, 0x33, 0x33));
  setPalette(p);

  Stat = new QLabel("Label:", this);
  Stat->setGeometry(15, 1, 240, 20);
  Stat->setAlignment(Qt::AlignCenter);
  QFont f = Stat->font();
  f.setPixelSize(12);  // the window's sizes are pixels, its text too
  f.setBold(true);
  Stat->setFont(f);
  Stat->setStyleSheet("color: #80FF00;");

  Timer1.setSingleShot(true);
  Timer1.setInterval(ShowMs);
  connect(&Timer1, &QTimer::timeout, this, &StatWin::Timer1_Action);
  // Started here, so a strip closes after ShowMs even if showText is never called.
  Timer1.start();

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // Example: a 1920x1080 screen at the origin puts the top-left corner at (960-137, 540-10) =
    // (823, 530).
    move(area.center() - QPoint(StripWidth / 2, StripHeight / 2));
  }
  show();
}

void StatWin::showText(const QString& text) {
  Stat->setText(text);
  // Stopping first makes the strip stay a full second from the latest text.
  Timer1.stop();
  Timer1.start();
  show();
}

void StatWin::Event_Activate() { setFocus(Qt::ActiveWindowFocusReason); }

bool StatWin::Event_KeyDown(const QString& key) {
  Key_Piano_Module::PlayNoteON(key);
  return false;
}

void StatWin::Timer1_Action() { close(); }

bool StatWin::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QWidget::event(e);
}

void StatWin::keyPressEvent(QKeyEvent* e) {
  Event_KeyDown(e->text());
  e->ignore();
}

namespace {
// Deletes any existing strip when the program state registration runs.
ProgramState::Registration stripReset{[] { delete StatWin::current(); }};
}  // namespace
