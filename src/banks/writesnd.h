#pragma once

#include <QDialog>
#include <QPointer>

class BankGrid;
class ClickableLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Write Program to Doruz": writes the edit buffer, under a new name and
// category, into a chosen slot of the instrument's memory. Opens with the
// edit buffer's name and category and the current bank and slot; OK stays
// disabled while no slot is chosen. Built anew at every opening.
class writesnd : public QDialog {
  Q_OBJECT
 public:
  // The open dialog, or a new one shown now.
  static writesnd* shared();
  static writesnd* existing();
  // Whether the dialog can write now (the program sends are installed).
  static bool canOpen();

  int categX = 0;

  QLabel* Label1 = nullptr;
  QComboBox* Combo2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* sper = nullptr;
  ClickableLabel* Categ11 = nullptr;
  ClickableLabel* Categ = nullptr;
  BankGrid* BankCombo = nullptr;
  QPushButton* scl = nullptr;  // Cancel
  QPushButton* oks = nullptr;  // OK

  // Fills the dialog from the edit buffer and the current bank and slot:
  // on its first showing and whenever the program becomes active again.
  void Event_Activate();
  void Combo2_Change(int bank);
  void oks_Action();
  void scl_Action();
  void Categ_MouseDown();
  void Categ11_MouseDown();
  void setCategory(int category);

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  writesnd();
  void updateOk();
  static QPointer<writesnd>& instance();
  bool activated_ = false;
};
