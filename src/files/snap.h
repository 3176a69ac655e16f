#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class SnapGrid;

// "Snapshots": the snapshot list, one row per snapshot. A snapshot is
// auditioned from its Send cell or the Send button, opened in the editor,
// renamed in place or through the rename dialog, given a category, copied to
// the program clipboard; the clipboard is pasted in, and the list saved,
// loaded or cleared from the File pop-up. One shared window, created on
// first use; its close box only hides it, and its list goes on following
// the snapshots while hidden.
class SNAP : public QWidget {
  Q_OBJECT
 public:
  static constexpr int WindowWidth = 387;
  static constexpr int WindowHeight = 389;
  static constexpr int MinHeight = 312;
  static constexpr int StatusClearMs = 1000;

  // The window, created (not shown) when none exists; an existing one is
  // returned as it is, shown or hidden.
  static SNAP* shared();
  static SNAP* existing();
  ~SNAP() override;

  QPushButton* PushFile = nullptr;
  QLabel* Stat = nullptr;
  QPushButton* PushEdit = nullptr;
  QPushButton* PushSend = nullptr;
  SnapGrid* SnGrid = nullptr;
  QTimer* TimerStat = nullptr;

  int CurSnap = -1;  // the current snapshot, -1 for none
  int lastrow = 0;   // the row whose Program cell was last made editable

  // List events.
  void SnGrid_LostFocus();
  void SnGrid_CellLostFocus(int row, int column);
  bool SnGrid_CellClick(int row, int column, bool contextual);
  void SnGrid_CellTextChange(int row, int column, const QString& text);
  void SnGrid_DoubleClick();
  void SnGrid_Change();
  // The contextual menu's entries as (tag, text), in order.
  QList<QPair<int, QString>> contextualMenuEntries() const;
  void SnGrid_ConstructContextualMenu(QPoint globalPos);
  bool SnGrid_ContextualMenuAction(int tag);

  // Buttons, timer and window events.
  void PushFile_Action();
  void PushEdit_Action();
  void PushSend_Action();
  void TimerStat_Action();
  bool Event_KeyDown(const QString& key);
  void Event_Open();
  void Event_Resized();
  bool Event_CancelClose(bool appQuitting);

  // Methods.
  void SendOne();
  void ResizeMe();
  void RenameOne(const QString& text);
  void SnapList(int i);
  // A row for a snapshot appended while the window exists.
  void addRow(int i);
  void mnuCopy();
  void mnuPaste();
  void mnuRename();
  // The File pop-up's items: 1 "Save Programs", 2 "Load Programs", 3 "Clear the list".
  void fileMenuAction(int tag);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  SNAP();
  static QPointer<SNAP>& instance();
  // The snapshot a row stands for: the number in its No. cell, less one.
  int snapshotOfRow(int row) const;
  QString label(int snapshot) const;
  bool opened_ = false;
};
