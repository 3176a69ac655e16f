#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

// The start window: the splash picture with the version while the program
// starts. Its timer creates the hidden category-menu window at 0.8 s, prepares
// the main window's pictures at 1.2 s, shows the main window at 2.4 s and
// closes the start window.
class Intr : public QWidget {
  Q_OBJECT

 public:
  static constexpr int TickMs = 400;
  static constexpr QSize DesignSize{547, 258};

  static Intr* instance();
  static Intr* current();

  // What the timer finishes the start with; the application installs them.
  static std::function<void()>& createMenus();
  static std::function<void()>& showEditor();
  // Work done while the start window waits (drawing the main window's
  // pictures), so the main window appears at once when its time comes.
  static std::function<void()>& prepareEditor();

  void Event_Open();
  void InitSplash();
  void Timer3_Action();

  int g3 = 0;
  QTimer Timer3;
  QLabel* Label5 = nullptr;
  QLabel* Labver = nullptr;
  QPixmap Pic;  // the composed splash; null when the picture could not be had

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Intr();
  static QPointer<Intr>& shared();
};
