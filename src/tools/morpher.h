#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

class ClickableLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The Morpher: 101 programs between a base (a copy of the edit buffer taken
// with "Get") and a target chosen by bank and program, all computed ahead;
// the slider sends the step at its position to the instrument's edit buffer.
// Preserve options hold groups of bytes at the base. One window for the run:
// closing it collapses and hides it, keeping base, target, steps and options.
class Morpher : public QWidget {
  Q_OBJECT
 public:
  // The window, created and shown on first use.
  static Morpher* shared();
  static Morpher* existing();

  static constexpr int Width = 527;
  static constexpr int CollapsedHeight = 63 + 20 + 10;   // below "Close"
  static constexpr int ExpandedHeight = 223 + 20 + 10;   // below "Hide"
  static constexpr int TransparencySlot = 7;

  // ---- properties ----
  int MphBn = 0;    // target bank 0..2
  int MphPr = 0;    // target program 0..127
  int SlidTag = 0;  // the slider value acted on last
  std::array<int, 401> ExcFPar{};  // nonzero: the byte stays at the base
  std::array<bool, 2> CheckVal{};  // the box state of an option flag 0 or 1

  // ---- controls ----
  QLabel* MorphLabel = nullptr;
  std::array<QPushButton*, 5> Command2{};  // "Close", "More", "Hide", "Get", "Add to Lib"
  QSlider* qSv = nullptr;
  QLabel* PerLab = nullptr;
  QCheckBox* CB1 = nullptr;  // "Live Scroll"
  std::array<QLabel*, 2> Label1{};
  std::array<QPushButton*, 3> BankX{};
  ClickableLabel* ChangeTrans = nullptr;
  QComboBox* PrGrid = nullptr;
  std::array<QCheckBox*, 8> Q_A{};
  QComboBox* CntNo = nullptr;
  QComboBox* ChNo = nullptr;

  // ---- the engine ----
  void MorphFun();
  void SetFilt();
  void Q_A_Click(int index);
  // A completed click on an option box: its flag follows the box.
  void Q_A_Action(int index);
  void qSv_ValueChanged();
  void qSv_Change();

  // ---- the window ----
  void BankX_Click(int bank);
  void PrGrid_Change();
  void Command2_Click(int index);
  void CntNo_Click();
  void ChNo_Click();
  bool ChangeTrans_MouseDown();
  void Event_Open();
  void Event_Activate();
  bool Event_CancelClose(bool appQuitting);
  bool Event_KeyDown(const QString& key);

  // The base's name, " to -> " and the target row, both trimmed.
  QString labelText() const;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Morpher();
  void build();
  void buildOptions();
  void setHeight(int height);
  // The program popup's font: the design's size, or smaller where a listed
  // row would not fit the closed popup.
  void fitProgramRows();
  // MorphLabel shows labelText(), whole.
  void showLabel();
  void sendStep(int value, bool display);
  static QPointer<Morpher>& instance();
  int programPointSize_ = 0;
  QFont labelFont_;  // MorphLabel's design font
};
