#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class BankGrid;
class MenuProg;
class QAction;
class QLabel;
class QMenu;
class QPushButton;

// "Program Banks": the instrument's three banks side by side, one grid per
// bank with each slot's label, name and category. A click on a row selects
// the program on the instrument, a click in the category column opens the
// category menu for that slot, a right click opens the slot's menu. Created
// hidden on first use; OK sends the current program to the edit buffer and
// hides the window; closing it destroys it.
class PRX : public QMainWindow {
  Q_OBJECT
 public:
  // The window, created hidden on first use.
  static PRX* shared();
  static PRX* existing();
  ~PRX() override;

  static constexpr int ContentWidth = 875;
  static constexpr int ContentHeight = 485;
  static constexpr int MinWidth = 600;
  static constexpr int MinHeight = 317;
  static constexpr int MaxHeight = 1200;
  static constexpr int TransparencySlot = 5;

  std::array<BankGrid*, 3> PrgGrd{};
  QMenu* CMenuP = nullptr;
  QLabel* ChangeTrans = nullptr;
  QPushButton* PushOK = nullptr;

  // The transparency popup for a window and its slot; installed by the
  // popup's owner. Until then the transparency control is not shown.
  static std::function<void(QWidget* window, int slot)>& transparencyOpener();

  // Rebuilds the 384 rows from the bank table (what opening does).
  void refillGrids();
  // The size of the content below the menu bar.
  void setContentSize(int width, int height);
  QWidget* content() const { return page_; }

  bool PrgGrd_CellClick(int bank, int row, int column, bool contextual);
  void PrgGrd_Change(int bank);
  void CMenuP_Action(const QString& item);
  bool ChangeTrans_MouseDown();
  void PushOK_Action();
  void Event_Open();
  void Event_Close();
  void Event_Activate();
  void Event_Resized();
  bool Event_KeyDown(const QString& key);

  // The menu bar and its bindings: handlers are found by item name without
  // regard to case.
  MenuProg* menuBarProg() const { return bar_; }
  void AddMenuHandlers();
  bool runMenuItem(const QString& name);
  void updateMenuEnabling();

  bool _AppleAbout_Action();
  bool _FileDoruzOSUpdate_Action();
  bool _FileLoadAllDoruzData_Action();
  bool _FileSaveAllDoruzData_Action();
  bool _FileProgramPhantomBanks_Action();
  bool _FilePhantomBanks_Action();
  bool _FilePatchView_Action();
  bool _ReceiveBankProgramBankA_Action();
  bool _ReceiveBankProgramBankB_Action();
  bool _ReceiveBankProgramBankC_Action();
  bool _ReceiveBankAllProgramBanks_Action();
  bool _TransmitBankProgramBankA_Action();
  bool _TransmitBankProgramBankB_Action();
  bool _TransmitBankProgramBankC_Action();
  bool _TransmitBankAllProgramBanks_Action();
  bool _SaveProgramBankProgramBankA_Action();
  bool _SaveProgramBankProgramBankB_Action();
  bool _SaveProgramBankProgramBankC_Action();
  bool _LoadProgramBankToProgramBankA_Action();
  bool _LoadProgramBankToProgramBankB_Action();
  bool _LoadProgramBankToProgramBankC_Action();
  bool _InitializeProgramBankA_Action();
  bool _InitializeProgramBankB_Action();
  bool _InitializeProgramBankC_Action();
  bool _OptionsVPiano_Action();
  bool _OptionsProgramGenetics_Action();
  bool _OptionsMorpher_Action();
  bool _ProgramEditProgram_Action();
  bool _ProgramWriteProgram_Action();
  bool _ProgramLoadSingleProgram_Action();
  bool _ProgramSaveSingleProgram_Action();
  bool _mueTransmitALL_Action();
  bool _meuReceiveALL_Action();
  bool _meuCopyP_Action();
  bool _meuPasteP_Action();
  bool _meuRenP_Action();
  bool _mueMainSet_Action();
  bool _meuMIDISet_Action();
  bool _SnapShotAddSnapshot_Action();
  bool _SnapShotViewSnapShots_Action();
  bool _HelpVadovezMacHelp_Action();
  bool _LoadFactoryPresetsVadovez08_Action();
  bool _FileClose_Action();
  bool _FileQuit_Action();
  bool _ModelDoruzDesktop_Action();
  bool _ModelDoruzKeyboard_Action();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  PRX();
  void layOut(int height);
  static QPointer<PRX>& instance();
  QWidget* page_ = nullptr;
  MenuProg* bar_ = nullptr;
  std::array<int, 3> gridIds_{};
};

namespace ModPop {
// Rebuilds the program banks window's slot menu for a program name and
// opens it at the mouse.
void SetQMQCMenuP(const std::string& name);
}  // namespace ModPop
