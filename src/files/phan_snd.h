#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTableWidget>
#include <functional>
#include <vector>

class PhanBar;
class QLabel;
class QPushButton;
class QTimer;

// A list of the phantom banks window: its owner sees each press first (with
// the cell and whether it asks for a contextual menu) and, by answering
// true, keeps the list from handling it.
class PhantomList : public QTableWidget {
  Q_OBJECT
 public:
  using QTableWidget::QTableWidget;
  std::function<bool(int row, int column, bool contextual)> cellClick;
  std::function<void(const QPoint& globalPos)> contextMenu;
  std::function<void()> focusLost;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

// "Phantom Program Banks": up to 100 extra banks kept as files. The path
// list above names each bank's file; choosing a row shows that bank in the
// program grid below, whose slots are auditioned, given categories, renamed,
// copied and pasted here. One window for the run: closing it only hides it,
// so banks and unsaved changes wait for the next showing.
class PhanSnd : public QMainWindow {
  Q_OBJECT
 public:
  // The window, created and shown on first use.
  static PhanSnd* shared();
  static PhanSnd* existing();

  // The category pop-up of the Category column: the chosen category, -1 when
  // dismissed. Tests answer it; empty shows the menu at the mouse.
  static std::function<int()>& categoryChooser();

  // ---- controls ----
  PhantomList* LPrGrid = nullptr;  // "No.", "Program", "Category", "Send"
  PhantomList* pathList = nullptr;  // "Bank", "File", "Path"
  QPushButton* PushButton1 = nullptr;  // "Edit"
  QLabel* Stat = nullptr;
  QTimer* TimerStat = nullptr;
  QPushButton* AddBT = nullptr;  // "Add Current Program"
  int lastRow = 0;

  PhanBar* menuBarPhan() const { return bar_; }

  // ---- lists ----
  void pathList_Change();
  bool LPrGrid_CellClick(int row, int column, bool contextual);
  void LPrGrid_DoubleClick();
  void LPrGrid_CellTextChange(int row, int column);
  void LPrGrid_LostFocus();
  struct MenuEntry {
    QString text;  // "-" a separator
    int tag;
  };
  std::vector<MenuEntry> LPrGrid_ConstructContextualMenu() const;
  void LPrGrid_ContextualMenuAction(int tag);
  // Rewrites the name and category of a slot's row while that bank is shown.
  void PhanList(int bank, int slot);
  void showPathRow(int row);

  // ---- buttons and status ----
  void AddBT_Action();
  void PushButton1_Action();
  void TimerStat_Action();

  // ---- the window ----
  bool Event_KeyDown(const QString& key);
  bool Event_CancelClose(bool appQuitting);
  void Event_Resized();
  void Event_Close();
  void Event_Open();

  // ---- menus ----
  bool _FileLoadBankData_Action();
  bool _FileSaveAs_Action();
  bool _LoadFromProgramBankA_Action();
  bool _LoadFromProgramBankB_Action();
  bool _LoadFromProgramBankC_Action();
  bool _LoadFromGeneticsTopOffSpring_Action();
  bool _FileClose_Action();
  bool _EditCopyX_Action();
  bool _EditPaste_Action();
  bool _EditRename_Action();
  bool _EditInsterInitialProgram_Action();
  bool _EditClearBank_Action();
  bool _MIDIDumpBanktoBankA_Action();
  bool _MIDIDumpBanktoBankB_Action();
  bool _MIDIDumpBanktoBankC_Action();
  bool runMenuItem(const QString& name);

  // ---- program commands of the menus and the contextual menu ----
  void mnuCopy();
  void mnuPaste();
  void mnuRename();
  void mnuInit();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  PhanSnd();
  void buildLists(QWidget* page);
  void AddMenuHandlers();
  void loadFrom(int instrumentBank);
  void dumpTo(int instrumentBank);
  static QPointer<PhanSnd>& instance();

  PhanBar* bar_ = nullptr;
  QWidget* page_ = nullptr;
  bool pathListWritten_ = false;
};
