/*
 * Builds the parts of a fixed-size transfer dialog, each function creating one child of the given
 * parent at absolute coordinates and returning it for the caller to wire up. frame sets up the
 * window itself: its title, flags, modality, fixed size and a place centred on the primary screen.
 * heading is built on text, so both share the 12-point size and the initial ":" text.
 */
#include "banks/transfer_window_layout.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace TransferWindowLayout {

void frame(QDialog* window, const char* title, int width, int height) {
  window->setWindowTitle(QString::fromLatin1(title));
  window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
  window->setModal(true);
  window->setFixedSize(width, height);
  // With no primary screen, the window keeps its default position; otherwise half of each side is
  // taken from the available area's centre, so a 400 x 200 window on a centre of (960, 540) gets
  // its top-left corner at (760, 440).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window->move(screen->availableGeometry().center() - QPoint(width / 2, height / 2));
}

QPushButton* button(QWidget* parent, const char* caption, int left, int top) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setGeometry(left, top, 86, 20);
  // Without this, a button that gets focus would become the one Return presses.
  b->setAutoDefault(false);
  QFont font = b->font();
  font.setPointSize(11);
  b->setFont(font);
  return b;
}

QLabel* text(QWidget* parent, const QRect& bounds) {
  auto* label = new QLabel(":", parent);
  label->setGeometry(bounds);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont font = label->font();
  font.setPointSize(12);
  label->setFont(font);
  return label;
}

QLabel* heading(QWidget* parent, const QRect& bounds) {
  // Starts from text's 12-point label and changes only the alignment and the weight.
  QLabel* label = text(parent, bounds);
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QProgressBar* bar(QWidget* parent, const QRect& bounds) {
  auto* b = new QProgressBar(parent);
  b->setGeometry(bounds);
  // A value of 64 on this range shows a bar half filled.
  b->setRange(0, 128);
  b->setValue(0);
  b->setTextVisible(false);
  // A plain filled bar: some styles draw the chunk as a faint outline only.
  b->setStyleSheet("QProgressBar { border: 1px solid #8A8A8A; background: #FFFFFF; }"
                   "QProgressBar::chunk { background: #2D8CBA; }");
  return b;
}

QSlider* slider(QWidget* parent, const QRect& bounds, int minimum, int maximum, int pageStep) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setGeometry(bounds);
  s->setRange(minimum, maximum);
  s->setSingleStep(1);
  s->setPageStep(pageStep);
  s->setTracking(true);
  return s;
}

}  // namespace TransferWindowLayout
