#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "core/sequencer/step_entry.h"

class GrandPiano_Class;
class PaintedBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class Canvas;

// "Sequencer Edit": the 16 steps of one track of the edit program, set one at
// a time from a slider per step, an on-screen piano or notes received from
// the instrument, and transposed all at once. Each value it takes goes to the
// engine as the step's parameter. It shows the track as the edit program
// holds it whenever it opens, switches track or transposes.
class SeqEdit : public QWidget {
  Q_OBJECT
 public:
  // The shared window, created and shown on first use; a closed window is
  // gone, and the next call makes a new one.
  static SeqEdit* shared();
  static SeqEdit* existing();
  ~SeqEdit() override;

  int transp = 0;    // the piano's octave 0..5
  int Cur_Pos = 0;   // the current step 0..15
  std::array<int, 16> StepVal{};
  int SeqN = 0;      // the track 0..3
  int KeyOffset = 0; // octaves added to received notes, -4..4
  bool GO_NOT = false;

  std::array<QSlider*, 16> Slid{};
  std::array<PaintedBox*, 16> ButS{};
  std::array<PaintedBox*, 16> ButN{};
  std::array<PaintedBox*, 2> ButO{};
  PaintedBox* KBar = nullptr;
  PaintedBox* NBar = nullptr;
  GrandPiano_Class* GrandP = nullptr;
  QToolButton* TransSUp = nullptr;
  QToolButton* TransSDown = nullptr;
  QToolButton* TransOUp = nullptr;
  QToolButton* TransODown = nullptr;
  QLabel* StaticText1 = nullptr;  // "Key offset:", beside OfsKey
  QComboBox* OfsKey = nullptr;
  QCheckBox* AutoI = nullptr;
  QPushButton* PushButton1 = nullptr;

  void Slid_ValueChanged(int index);
  void GrandP_Key_ON(int key);
  void ButS_MouseDown(int index);
  void ButO_MouseDown(int index);
  void TransS_Down();
  void TransS_Up();
  void TransO_Down();
  void TransO_Up();
  void OfsKey_Change(int row);
  void PushButton1_Action();

  void ButS_Up(Canvas& g, int step, int x, int y, int w, int h) const;
  void ButS_Dn(Canvas& g, int step, int x, int y, int w, int h) const;
  void ChangeTrans(int delta);
  void ChangeStepNo(int step);
  void ChangeStepVal(int step, int value);
  // The "Edit" button of track 0..3: this track, step 1 current.
  void ShowMe(int id, int track);
  // A note-on received from the instrument: the current step takes it, and
  // (while "Auto Increment" is ticked) the next step becomes current.
  void ChangeByKey(int note);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  SeqEdit();
  static QPointer<SeqEdit>& instance();
  // Shows the edit program's track without sending; the current step stays.
  void loadTrack();
  void transpose(StepEntry::Transpose kind);
  void paintOctaveButton(Canvas& g, int w, int h, bool pressed) const;
  void paintBar(Canvas& g, bool names) const;
};
