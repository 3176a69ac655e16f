#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The window "MIDI Setup": the instrument's input and output ports, the
// controller keyboard's input, clock pass-through, how the edit buffer is
// sent, the instrument's global MIDI channel and Poll, with the instrument's
// answer in the status line at the top.
//
// The window only chooses ports by list position; the port layer in use
// (MIDI_OSX_Module, or MIDI_PC_Module when Declarations::MACX is false) lists
// and opens them. The MIDI timers belong to the application, so closing the
// window loses no pending work and leaves no note hanging.
class MIDI_IO : public QWidget {
  Q_OBJECT

 public:
  // The shared window, created hidden on first use.
  static MIDI_IO* instance();
  // The window if it exists, without creating it.
  static MIDI_IO* current();
  // Lets MIDI_Module::Show_MIDI_Setup show the window; start-up calls it.
  static void installHooks();

  // The global-settings code fills these; until then the channel popup only
  // shows its choice.
  struct GlobalChannel {
    std::function<void(int parameter, int value)> MAIN_ParameterDK;  // Doruz Desktop
    std::function<void(int row)> SetMidiChan;                         // Doruz Keyboard
  };
  static GlobalChannel& globalChannel();

  void Event_Open();
  void Event_Activate();
  // Answers true to refuse the close (the polled layer keeps the window).
  bool Event_CancelClose(bool appQuitting);
  void DisplayDevices();

  void Gtt_Action();
  void Welcl_Action();
  void cbi_Change();
  void Cbo_Change(int index);
  void cbk_Change();
  void ChKbd_Action();
  void MIDIClock1_Action();
  void CheckBS_MouseUp();
  void CheckBN_MouseUp();
  void XP_Check_MouseUp();
  void VS_Check_MouseUp();
  void qSc_Change(int index);

  // Controls, by their names.
  QLabel* Stat = nullptr;
  QTabWidget* TabPanel1 = nullptr;
  QLabel* StaticText1 = nullptr;
  QLabel* StaticText2 = nullptr;
  QLabel* StaticText3 = nullptr;
  QLabel* StaticText4 = nullptr;
  QComboBox* qSc = nullptr;  // element 2 of its control array
  QPushButton* Gtt = nullptr;
  QPushButton* Welcl = nullptr;
  QTreeWidget* cbi = nullptr;
  QTreeWidget* Cbo = nullptr;  // element 0 of its control array
  QTreeWidget* cbk = nullptr;
  QCheckBox* CheckBN = nullptr;
  QCheckBox* CheckBS = nullptr;
  QCheckBox* ChKbd = nullptr;
  QCheckBox* MIDIClock1 = nullptr;
  QCheckBox* VS_Check = nullptr;
  QCheckBox* XP_Check = nullptr;

  // Selected row of a port list, -1 for none.
  static int selectedRow(const QTreeWidget* list);

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  MIDI_IO();
  static QPointer<MIDI_IO>& shared();
  void showEditBufferFormat();
  void showDriverMode();
  static void selectRow(QTreeWidget* list, int row);
};
