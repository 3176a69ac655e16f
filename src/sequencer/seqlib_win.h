#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "core/program/doruz_program.h"
#include "core/state/seq_module.h"

class QMenu;
class QPushButton;
class QTableWidget;

// "Sequencer Templates": a list of step patterns with their programs' names,
// collected from the edit program ("Add"), a bank or a template file ("Load
// From..."), applied to the edit program with a click on "->" and saved to a
// file. Row r is always template r + 1 of Seq_Module::SEQ_COL: the list never
// sorts. Closing only hides the window; the list lasts for the run.
class SeqlibWin : public QWidget {
  Q_OBJECT
 public:
  // The shared window; created on first use, which opens it with bank A.
  static SeqlibWin* shared();
  static SeqlibWin* existing();
  // Command 700: the shared window, brought to the front.
  static void open();
  // The template file (kind 12) of the file dialogs: its contents from the
  // list, and a loaded file into the shared window.
  static void installFileKind();

  QPushButton* BevelButton2 = nullptr;  // "Add"
  QPushButton* BevelB = nullptr;        // "Load From..."
  QPushButton* BevelButton1 = nullptr;  // "Save"
  QTableWidget* LBGrid = nullptr;
  QMenu* BevelBMenu = nullptr;

  void BevelButton2_Action();
  void BevelB_Action(int item);
  void BevelButton1_Action();
  // A click on a cell; a click in the "Send" column applies that row's template.
  bool LBGrid_CellClick(int row, int column);
  void Event_Resized();
  // True cancels the close (the window is hidden instead).
  bool Event_CancelClose(bool appQuitting);

  void AddSeqTemp(const Seq_Module::SequenceTemplateRecord& record);
  // A template file's whole content: a file that is not a whole template
  // file is refused with a message, and the list stays as it was.
  void Load_Sequence_Templates(const Bytes& data);
  // 0..2 bank A..C, 3 a template file, 4 clear; others do nothing.
  void Load_From(int source);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  SeqlibWin();
  static QPointer<SeqlibWin>& instance();
  void replaceList(const std::vector<Seq_Module::SequenceTemplateRecord>& records);
  void addRow(const Seq_Module::SequenceTemplateRecord& record);
};
