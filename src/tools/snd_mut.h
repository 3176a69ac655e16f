#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "core/program/doruz_program.h"

class BankGrid;
class ExclusionGrid;
class MenuGen;
class OffspringList;
class QCheckBox;
class QLabel;
class QMimeData;
class QPushButton;
class QToolButton;

// "Program Genetics": breeds 128 kids from a mother and a father chosen in
// two bank lists, in one of four modes, with groups and single bytes kept
// out of breeding. Kids and kept "top offspring" are auditioned on the
// instrument's edit buffer and dragged to the library. One window for the
// run: closing it only hides it, so parents, kids, top offspring and
// exclusions wait for the next showing.
class SndMut : public QMainWindow {
  Q_OBJECT
 public:
  // The window, created and shown on first use (SndMut.SndMut).
  static SndMut* shared();
  static SndMut* existing();

  static constexpr int ContentWidth = 835;
  static constexpr int ContentHeight = 512;
  static constexpr int ListsTop = 205;
  static constexpr int FullListHeight = 292;

  // The seed of each breeding pass's own random source; tests fix it.
  static std::function<uint32_t()>& randomSeed();

  // ---- properties ----
  std::array<bool, 401> ExcFPar{};  // true: the byte keeps the mother's value
  int GemBankM = 0;                 // the mother's bank 0..2 and program 0..127
  int GemProgM = 0;
  int GemBankD = 0;                 // the father's
  int GemProgD = 0;
  int kdrow = 0;                    // the kid last selected in Kids
  int torow = 0;                    // the top offspring last selected in TopList

  // ---- controls ----
  std::array<QPushButton*, 4> GenR{};  // "Mix", "Morph", "Mutate", "Random"
  QCheckBox* AutoA = nullptr;          // "Auto Audition"
  QPushButton* PushButton1 = nullptr;  // "Edit"
  QPushButton* PushButton2 = nullptr;  // "Write"
  QToolButton* MBSelect = nullptr;     // the mother's bank menu
  QToolButton* DBSelect = nullptr;     // the father's
  QPushButton* ResetC = nullptr;       // "Reset"
  std::array<BankGrid*, 2> PrList{};   // 0 the mother's bank, 1 the father's
  OffspringList* TopList = nullptr;
  OffspringList* Kids = nullptr;
  QPushButton* BevelButton3 = nullptr;  // "<": the selected kid to the top offspring
  QLabel* Label1 = nullptr;             // "Exclude Program Parameters:"
  std::array<QCheckBox*, 19> EXCL{};
  ExclusionGrid* PPGrid = nullptr;

  MenuGen* menuBarGen() const { return bar_; }

  // ---- breeding ----
  void GenR_Action(int index);

  // ---- exclusions and the parameter grid ----
  void EXCL_Open(int index);
  void EXCL_Action(int index);
  void ExcludeParametersDK(int group);
  void ExcludeParametersKB(int group);
  void SetParGrid();
  bool PPGrid_CellClick(int row, int column);
  void PPGrid_CellAction(int row, int column);
  void ResetC_Action();

  // ---- parents, kids and top offspring ----
  void BnkM_Click(int bank);
  void BnkD_Click(int bank);
  bool PrList_CellClick(int index, int row, int column);
  void MBSelect_Action(int bank);
  void DBSelect_Action(int bank);
  void BevelButton3_Action();
  void AddToTopOf(const ProgramRef& program);
  void Kids_Change();
  void TopList_Change();
  bool Kids_HeaderPressed(int column);
  bool TopList_HeaderPressed(int column);
  bool Kids_MouseDown();
  bool TopList_MouseDown();
  bool Kids_DragRow(QMimeData& drag, int row);
  bool TopList_DragRow(QMimeData& drag, int row);
  void TopList_DropObject(const QMimeData& drag);

  // ---- the window ----
  void PushButton1_Action();  // "Edit"
  void PushButton2_Action();  // "Write"
  bool Event_KeyDown(const QString& key);
  bool Event_CancelClose(bool appQuitting);
  void Event_Open();
  bool _FileQuit_Action();
  bool _FileVadovezBankManagerLibrarian_Action();
  bool _FilePhantomProgramBanks_Action();
  bool _EditClearToKids_Action();
  // Runs a menu item's handler by item name; false for a name without one.
  bool runMenuItem(const QString& name);
  // Items whose window is not built yet are shown disabled.
  void updateMenuEnabling();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  SndMut();
  void layOut();
  void buildParents(QWidget* page);
  void buildOffspring(QWidget* page);
  void buildExclusions(QWidget* page);
  void AddMenuHandlers();
  void fillParentList(int index, int bank);
  void selectionChangedOf(OffspringList* list, int& lastRow, const std::vector<ProgramRef>& store);
  void audition(const Doruz_program& program);
  void fitTopList();
  void excludeGroup(int model, int group);
  static QPointer<SndMut>& instance();

  QWidget* page_ = nullptr;
  MenuGen* bar_ = nullptr;
  // Set by a heading press: the re-sort that follows auditions nothing.
  bool resorting_ = false;
};
