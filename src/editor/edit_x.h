#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

#include "editor/toolbar_button.h"

class EditACon;
class MenuEdit;
class QAction;
class QelLabel;
class SequencerPage;

// The main editor window "Corvanta": under a fixed 20-pixel toolbar strip
// with a status line it shows the program panel (Program page) or the
// sequencer panel with a live thumbnail of the program panel (Sequencer page),
// both scaled with the window's width. One instance for the whole run. Each
// activation asks the instrument for its edit buffer 100 ms later; typed keys
// play the computer-keyboard piano; closing asks before it ends the program.
class EditX : public QMainWindow {
  Q_OBJECT
 public:
  // The shared window: created, and shown, on first use.
  static EditX* shared();
  // The window when it exists, else nullptr (nothing is created).
  static EditX* existing();
  ~EditX() override;

  static constexpr int ToolbarCount = 13;
  static constexpr int ActivationDelayMs = 100;

  int Panel_Mode = 0;     // 0 Program page, 1 Sequencer page
  float ScaleWN = 1.0f;   // window width / 1150

  QTimer Timer1;
  SequencerPage* SQ = nullptr;
  std::array<ToolbarButton*, ToolbarCount> TBar{};
  EditACon* EA = nullptr;
  QelLabel* StatLab = nullptr;

  void Timer1_Action();
  void StatLab_Open();
  void AddMenuHandlers();
  void Event_Close();
  void Event_Activate();
  // True cancels the close.
  bool Event_CancelClose(bool appQuitting);
  // Home switches the page, any key with text goes to the piano; always false.
  bool Event_KeyDown(int key, const QString& text);
  void Event_Open();
  void Event_Resized();

  bool _AppleAbout_Action();
  bool _ProgramWriteProgram_Action();
  bool _OptionsMorpher_Action();
  bool _OptionsProgramGenetics_Action();
  bool _mueMainSet_Action();
  bool _meuMIDISet_Action();
  bool _meuCopyP_Action();
  bool _EditPasteProgram_Action();
  bool _meuIniP_Action();
  bool _meuRenP_Action();
  bool _OptionsVPiano_Action();
  bool _MIDIReceiveCurrentProgram_Action();
  bool _MIDITransmitCurrentProgram_Action();
  bool _FileProgramBanks_Action();
  bool _FilePhantomBanks_Action();
  bool _FileVadovez08BankManagerLibrarian_Action();
  bool _SnapShotViewSnapShots_Action();
  bool _SnapShotAddSnapshot_Action();
  bool _HelpHelpOnLine_Action();
  bool _ProgramLoadSingleProgram_Action();
  bool _ProgramSaveSingleProgram_Action();
  bool _FileQuit_Action();
  bool _FileDoruzOSUpdate_Action();
  bool _FilePreferences_Action();
  bool _ToggleControls_Action();
  bool _ModelDoruzDesktop_Action();
  bool _ModelDoruzKeyboard_Action();
  bool _DisplayM_Action(int index);

  void SwitchPanels();
  void Constuct();
  // The window's place and the size of its content below the menu bar.
  void setBounds(int left, int top, int width, int height);
  void Initialize();
  void setSize(int width, int height);

  // The content area (toolbar strip and page) that the design sizes describe.
  QWidget* content() const { return page_; }
  // The menu item of a name (and Index), or nullptr.
  QAction* menuItem(const QString& name, int index = -1) const;
  // Runs the handler bound under an item name, matched without regard to
  // case; false when no handler is bound there or it is unavailable.
  bool runMenuItem(const QString& name, int index = -1);
  // Enables each menu item whose handler can act now; runs before a menu opens.
  void updateMenuEnabling();
  // Greys out the toolbar buttons whose commands have nothing to act on.
  void updateToolbarEnabling();
  // Fits the toolbar buttons and the status line into the window's width
  // for a page (the page switch and every resize).
  void placeStrip(bool sequencerPage);

  // What the window asks of the platform; tests replace them.
  struct Hooks {
    std::function<bool(const QString& text)> askYesNo;  // true: Yes
    std::function<void(const QString& text)> inform;    // a message with an OK button
    std::function<void()> quit;                         // ends the program, exit code 0
    std::function<void()> closeNotePicker;              // the split-point picker, while open
    std::function<void()> hideSequencerPopOut;          // the detached sequencer track
    std::function<bool(int command)> commandAvailable;  // false greys out a toolbar button
  };
  static Hooks& hooks();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  EditX();
  static QPointer<EditX>& instance();
  QWidget* page_ = nullptr;
  int chromeHeight() const;
  void setUpStatusLine(const QString& caption);
};
