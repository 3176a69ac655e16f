#pragma once

#include <QDialog>
#include <QPointer>
#include <map>

class QLabel;
class QPushButton;

// The model question of the first start: "Desktop" (37) or "Keyboard" (39).
// The choice is stored in the settings file at once. The dialog cannot be
// left without a choice: closing it from the window manager keeps it open.
class SelectMO : public QDialog {
  Q_OBJECT

 public:
  static SelectMO* instance();
  static SelectMO* current();

  void Command1_Action(int model);

  QLabel* StaticText1 = nullptr;
  std::map<int, QPushButton*> Command1;  // by model id

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  SelectMO();
  static QPointer<SelectMO>& shared();
  bool chosen_ = false;
};
