#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// A small floating window with one line of text, shown while programs are
// written into the instrument's bank one after the other. The first use of
// the accessor creates and shows it, centred on the window it belongs to;
// closing it ends it, and so does closing or hiding that window.
class MsgTr : public QWidget {
  Q_OBJECT
 public:
  // The open window; a new one over `parent` (deleted with it) when none is.
  static MsgTr* shared(QWidget* parent = nullptr);
  // The open window, or nothing; a closed one is gone even before its
  // deletion comes round.
  static MsgTr* existing();

  QLabel* Stat = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  explicit MsgTr(QWidget* parent);
  static QPointer<MsgTr>& instance();
  bool closed_ = false;
};
