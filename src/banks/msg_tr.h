#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// A small floating window with one line of text, shown while programs are
// written into the instrument's bank one after the other. The first use of
// the accessor creates and shows it; closing it ends it.
class MsgTr : public QWidget {
  Q_OBJECT
 public:
  static MsgTr* shared();
  static MsgTr* existing();

  QLabel* Stat = nullptr;

 private:
  MsgTr();
  static QPointer<MsgTr>& instance();
};
