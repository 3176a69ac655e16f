#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/program/doruz_program.h"

class BankGrid;
class CategoryCountLabel;
class CategoryMarker;
class CategoryNameField;
class CategoryNameLabel;
class MenuBank;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Doruz Bank Manager": one bank of the bank table beside one category of the
// library, with the 24 categories and their counts between them. Programs
// move between bank, categories and clipboard by drag and drop, arrows,
// buttons and menus. One shared window, visible when created; its close box
// only hides it until the program quits.
//
// The window keeps the bank it shows (chosen by its bank buttons and, at each
// activation, by the current bank) and aims every bank-side action at that
// bank, whatever selects another bank meanwhile.
class MBANK : public QMainWindow {
  Q_OBJECT
 public:
  // The window, created (and shown) when none exists; an existing one is
  // returned as it is, shown or hidden.
  static MBANK* shared();
  static MBANK* existing();
  ~MBANK() override;

  static constexpr int ContentWidth = 910;
  static constexpr int ContentHeight = 566;
  static constexpr int MinWidth = 343;
  static constexpr int MinHeight = 100;
  static constexpr int TransparencySlot = 7;
  static constexpr int LibraryListMaxHeight = 376;

  // Controls, by their names.
  std::array<QPushButton*, 8> PushB{};  // 0 add current, 1..4 bank load/save/receive/transmit, 5..7 library load/save/new
  QPushButton* PushB1 = nullptr;        // bank side "Edit"
  QPushButton* PushB2 = nullptr;        // library side "Edit"
  QCheckBox* AutoA = nullptr;           // "Use Bank Data"
  QCheckBox* AutoL = nullptr;           // "Auto Dump"
  std::array<QRadioButton*, 2> RadioButton1{};  // 0 "Drag and Drop", 1 "Multi Select"
  std::array<QPushButton*, 3> BankButton{};
  BankGrid* PrGrid = nullptr;  // the bank list
  BankGrid* LbGrid = nullptr;  // the library list
  std::array<QPushButton*, 3> SSCommand1{};  // 0 bank to library, 1 library to bank, 2 move to the marked category
  std::array<CategoryNameLabel*, 24> CatN{};
  std::array<CategoryCountLabel*, 24> CatNu{};
  CategoryMarker* CatArr = nullptr;
  CategoryNameField* EditCat = nullptr;
  QLabel* ChangeTrans = nullptr;

  int RenTxTNo = 0;    // the category whose name EditCat edits
  bool NoGo = false;   // EditCat has the keyboard focus
  int Cur_MoveTo = 0;  // the category the red arrow moves to

  // The bank the window shows and acts on (0..2).
  int shownBank() const { return shownBank_; }
  // The library index a list row stands for, -1 for a row the list lacks.
  int libraryIndexOfRow(int row) const;
  // The library indexes of the selected library rows, in row order.
  std::vector<int> selectedLibraryIndexes() const;
  std::vector<ProgramRef> selectedLibraryPrograms() const;

  // The category display: the labels' styles, the marker, the library list's
  // rows and height, the category's count. A display asked for while one runs
  // follows it.
  void displayCategory(int category);
  void writeCount(int category);
  void writeAllCounts();
  // The library list emptied and 18 pixels high (a new library).
  void emptyLibraryList();
  // Rewrites the name shown in the library row of index (a rename).
  void writeLibraryRowName(int category, int index);

  // Window events.
  void Event_Open();
  void Event_Activate();
  bool Event_CancelClose(bool appQuitting);
  void Event_Close();
  bool Event_KeyDown(const QString& key);
  bool Event_MouseDown(int x, int y);

  // Bank list.
  void PrGrid_Change();
  QString PrGrid_DragRow(int row);
  // A drop on a row writes from that row's slot on, which becomes the
  // current slot; a drop below the rows (row -1) writes at the current slot.
  void PrGrid_DropObject(const QString& marker, int row = -1);
  bool PrGrid_MouseDown(bool contextual, QPoint globalPos);
  void PrGrid_MenuAction(int item);
  static QStringList prGridMenuItems();

  // Library list.
  void LbGrid_Change();
  QString LbGrid_DragRow(int row);
  void LbGrid_DropObject(const QString& marker);
  bool LbGrid_MouseDown(bool contextual, QPoint globalPos);
  void LbGrid_MenuAction(int item);
  static QStringList lbGridMenuItems();

  // Category labels and the category name field.
  bool CatN_MouseDown(int k);
  void CatN_DropObject(int k, const QString& marker);
  bool CatNu_MouseDown(int k);
  void CatArr_MouseUp();
  void EditCat_GotFocus();
  void EditCat_LostFocus();
  void EditCat_TextEdited(const QString& text);
  // Return or Enter in the field ends the rename with the name typed.
  void EditCat_Return();
  // Escape ends it with the name it began with.
  void EditCat_Escape();

  // Buttons.
  void PushB_Action(int index);
  void PushB1_Action();
  void PushB2_Action();
  void SSCommand1_Action(int index);
  void RadioButton1_Action(int index);
  void BankButton_Action(int index);
  bool ChangeTrans_MouseDown();

  // Methods the handlers and menus share.
  void Change_BankSelection(int row);
  void Change_LibSelection(int row);
  void Bank_DisplayAll();
  int FindOutBank() const;
  void CopyFromBank();
  void PasteToBank();
  void mnuLCopyAction();
  void mnuLDelAction();
  void RenameB();
  void RenameL();
  void CatN_DblClick(int k);
  void CopyFromTopToLib();
  bool Bank_Warning();

  // The menu bar and its handlers, found by item name without regard to case.
  MenuBank* menuBarBank() const { return bar_; }
  void AddMenuHandlers();
  bool runMenuItem(const QString& name);
  void updateMenuEnabling();

  bool _mnuLUD_Action();
  bool _mnuSUD_Action();
  bool _mnuLFUB_Action();
  bool _mnuPaste_Action();
  bool _mnuLPaste_Action();
  bool _mnuLibSave_Action();
  bool _mnuLibLoad_Action();
  bool _mnuNEWL_Action();
  bool _mnuRC_Action();
  bool _mnuLCopy_Action();
  bool _mnuLDel_Action();
  bool _mnuLCut_Action();
  bool _mnuTR_Action();
  bool _mnuRenCat_Action();
  bool _mnuCopy_Action();
  bool _mnuLRen_Action();
  bool _mnuIni_Action();
  bool _mnuRen_Action();
  bool _mnuAFT_Action();
  bool _FileAbout_Action();
  bool _BankNewBank_Action();
  bool _OptionsGenetics_Action();
  bool _EditClearCategory_Action();
  bool _OptionsPiano_Action();
  bool _LoadFactoryPresetsVadovez08_Action();
  bool _FileLoadAllVadovez08Data_Action();
  bool _FileSaveAllVadovez08Data_Action();
  bool _FileProgramBanks_Action();
  bool _FilePhantomProgramBanks_Action();
  bool _FileQuit_Action();
  bool _MIDIGlobalSettings_Action();
  bool _MIDIMIDISetup_Action();
  bool _EditProgramFromLib_Action();
  bool _EditProgramFromBank_Action();
  bool _HelpVadovez08OSUpdate_Action();
  bool _HelpVadovezHelp_Action();
  bool _LibrarianLoadSingleProgram_Action();

  // The content area below the menu bar, where the controls stand.
  QWidget* content() const { return page_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  MBANK();
  void CreateControls();
  void createBankSide();
  void createMiddle();
  void createLibrarySide();
  static QPointer<MBANK>& instance();
  // The bank manager's current slot as a bank-side action aims at it.
  int currentSlot() const;
  // Sends a program to the edit buffer, hides this window and brings up the
  // editor, which then asks the instrument for what it holds.
  void editInEditor(const Doruz_program& program);
  void markCategory(int k);
  // The programs into consecutive slots of the bank shown from firstSlot on,
  // never past its last slot, as the question was answered: OK (1) writes
  // them into the instrument, NO (2) stores them in the bank table only,
  // anything else does nothing. With progress, OK shows the slot written.
  void writeToBank(const std::vector<ProgramRef>& programs, int firstSlot, int answer, bool progress);
  void initializeCurrentSlot();
  // The slot a bank-list row shows; nothing for no row or a row of no slot.
  std::optional<int> slotOfRow(int row) const;
  // The slot a drop on this bank-list row aims at: the row's own slot, or
  // the current slot for no row.
  int dropSlot(int row) const;
  // The row becomes the current slot and the highlighted row, as a selection
  // would make it, without playing it; no row changes nothing.
  void makeCurrentRow(int row);
  void refreshButtons();
  // Shown as one batch: the category redrawn (or its count written) once and
  // a full category reported once.
  void pasteClipboardToLibrary();

  QWidget* page_ = nullptr;
  MenuBank* bar_ = nullptr;
  int shownBank_ = 0;
  int gridId_ = 0;
  bool displaying_ = false;
  int pendingCategory_ = -1;
  // The name and label text of the category being renamed as they were when
  // the rename began (the label of category 0 reads otherwise than its name).
  std::string nameBeforeRename_;
  QString labelBeforeRename_;
};
