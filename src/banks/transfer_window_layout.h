#pragma once

#include <QRect>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QWidget;

// The build the "Receive" and "Transmit" windows share: a fixed modal
// dialog centred on the main screen with a heading, a progress bar, a status
// line, a pacing slider with its label, and Close and Start.
namespace TransferWindowLayout {

void frame(QDialog* window, const char* title, int width, int height);
QPushButton* button(QWidget* parent, const char* caption, int left, int top);  // 86 x 20
QLabel* text(QWidget* parent, const QRect& bounds);                             // ":" at first
QLabel* heading(QWidget* parent, const QRect& bounds);                          // bold, centred
QProgressBar* bar(QWidget* parent, const QRect& bounds);                        // of 128, at 0
QSlider* slider(QWidget* parent, const QRect& bounds, int minimum, int maximum, int pageStep);

}  // namespace TransferWindowLayout
