#pragma once

#include <QMainWindow>
#include <QPointer>

// The main window the start window shows until the editor window takes its
// place.
class PlainMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static PlainMainWindow* instance();
  static PlainMainWindow* current();

 private:
  PlainMainWindow();
  static QPointer<PlainMainWindow>& shared();
};
