#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QMenu;

// The hidden window that carries the one category menu: "0 <name>" ..
// "23 <name>". A caller opens it with a target tag: "RN" the rename dialog,
// "WR" the write dialog (both apply it on their OK), "ED" the edit buffer
// (sent at once), "BN" the bank slot (Bn, Pr) (written into the instrument's
// slot at once). The items are made anew at each opening from the category
// names of that moment, so a category renamed in the bank manager shows its
// new name.
class Menus : public QWidget {
  Q_OBJECT
 public:
  static Menus* shared();
  static Menus* existing();

  QString Typex;
  int Bn = 0;
  int Pr = 0;
  QMenu* CatMenu = nullptr;

  // Opens the menu at the mouse pointer and waits for the choice, which goes
  // to CatMenu_Action; a dismissed menu changes nothing.
  void PopCatMenu(const QString& tag);
  void CatMenu_Action(const QString& item);
  // Whether a choice for the tag can be passed on now ("ED" and "BN" need
  // the program sends).
  static bool canTarget(const QString& tag);

 private:
  Menus();
  void CatMenu_Open();
  static QPointer<Menus>& instance();
};
