#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/program/doruz_program.h"

class ClickableLabel;
class QLineEdit;
class QPushButton;

// The rename dialog: one program gets a new name and (except library
// entries) a new category. The tag says which program it is and how the
// change is passed on: "BN" bank slot (written into the instrument's slot),
// "ED" edit buffer (sent as the edit buffer), "LL" library entry, "PH"
// phantom bank slot, "SN" snapshot (their lists redraw it). Shown without
// waiting; the caller's code goes on.
class renwin : public QDialog {
  Q_OBJECT
 public:
  static renwin* existing();

  // Opens the dialog for the program; false, opening nothing, when the tag's
  // change could not be passed on now (its window or the program sends are
  // not there).
  static bool Set_Rename(const ProgramRef& program, int bank, int index, const QString& tag);
  static bool canFinish(const QString& tag);

  // How the lists of library entries, phantom slots and snapshots show a new
  // name: installed by those windows; (bank, index, the entered text).
  struct ListHooks {
    std::function<void(int bank, int index, const QString& text)> LL;
    std::function<void(int bank, int index, const QString& text)> PH;
    std::function<void(int bank, int index, const QString& text)> SN;
  };
  static ListHooks& listHooks();

  QString Typex;
  int BankX = 0;
  int ProgX = 0;
  int categX = 0;

  QLineEdit* EText = nullptr;
  ClickableLabel* Categ1 = nullptr;
  ClickableLabel* Categ = nullptr;
  QPushButton* PushButton1 = nullptr;  // Cancel
  QPushButton* PushButton2 = nullptr;  // OK

  void PushButton1_Action();
  void PushButton2_Action();
  void Categ_MouseDown();
  void Categ1_MouseDown();
  // The category menu's choice for this dialog.
  void setCategory(int category);

 private:
  renwin();
  static QPointer<renwin>& instance();
  ProgramRef program_;
};
