#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "core/sequencer/pattern_functions.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QToolButton;

// "Sequencer Functions": chords and step functions on a range of steps of one
// track of the edit program, with "Move <>" and "Undo". The track and the
// range (Seq_Module::SeqFunSeq, SeqFunFrom, SeqFunTo) outlive the window; the
// undo stack, the copy buffer and the move snapshot go when it closes. While
// the window is active the range is marked on the editor's sequencer panel.
class SeqFun : public QWidget {
  Q_OBJECT
 public:
  // The shared window, created (and shown) on first use; after a close the
  // next call makes a new one.
  static SeqFun* shared();
  static SeqFun* existing();
  // Commands 300..303: works on the track and brings the window to the front.
  static void open(int track);

  std::array<int, 16> CopyST{};
  bool GN = false;
  std::array<int, 16> msVal{};

  std::array<QPushButton*, 4> SeqNu{};
  std::array<QSlider*, 2> qSv{};
  std::array<QLabel*, 2> Qsp{};
  QSlider* qSM = nullptr;
  QListWidget* List1 = nullptr;
  QListWidget* List2 = nullptr;
  QToolButton* arrowUp = nullptr;    // "Control Adjust" up
  QToolButton* arrowDown = nullptr;  // "Control Adjust" down
  QPushButton* ButU = nullptr;
  QPushButton* ButD = nullptr;

  void SeqNu_Click(int track);
  void qSv_ValueChanged(int index);
  void List1_CellClick(int row);
  void List2_CellClick(int row);
  void LittleArrows1_Up();
  void LittleArrows1_Down();
  // The start of a move gesture: the snapshot of what the range holds now.
  void qSM_GotFocus();
  void qSM_ValueChanged();
  void ButU_Action();
  void ButD_Action();
  bool Event_KeyDown(const QString& key);
  void Event_Activate();
  void Event_Deactivate();
  void Event_Close();

  void ApplyChord(int pattern);
  void ApplyFunction(int code);
  void ChangeStep(int k, int value);

  // The seed of each randomising call's own random source; tests fix it.
  static std::function<uint32_t()>& randomSeed();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  SeqFun();
  static QPointer<SeqFun>& instance();
  // The labels and the Move slider's range; restartMove also puts it at 0.
  void showRange(bool restartMove);
  // Writes through ChangeStep, the window's controls disabled meanwhile.
  void writeAll(int track, const PatternFunctions::Writes& writes);
  void pushUndo(int track);
  int moveStart_ = 0;  // the Move slider's value when its snapshot was taken
};
