#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class ButtonClass;
class QLabel;

// The About box: the splash artwork, the version, and a link that opens the
// user guide shipped with the program (its README, compiled in) in the web
// browser. Its OK button closes it; it has no close box.
class About : public QDialog {
  Q_OBJECT

 public:
  // The shared box: created (and its version line written) when none exists.
  static About* shared();
  static About* existing();

  // The user guide as a web page in the data folder, written afresh from the
  // guide compiled into the program; empty when it cannot be written (the
  // user is told).
  static QString writeGuide();

  void Event_Open();
  void StaticText2_Open();
  bool StaticText2_MouseDown(int x, int y);
  void ButtonClass1_Click();

  QLabel* Canvas1 = nullptr;
  QLabel* Labver = nullptr;
  QLabel* StaticText1 = nullptr;
  QLabel* StaticText2 = nullptr;
  QLabel* Label5 = nullptr;
  ButtonClass* ButtonClass1 = nullptr;

  // Opens an address in the web browser; tests look instead.
  struct Hooks {
    std::function<bool(const QUrl&)> openUrl;
  };
  static Hooks& hooks();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  About();
  static QPointer<About>& instance();
};
