#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "controls/grand_piano_cl.h"

// "Split Point": a borderless 128-key strip that picks a note with one click,
// for a note-valued program parameter (data index below 120, the whole strip)
// or for a sequencer step (120 + 16 x track + step, the left part up to key
// 62). A second release of the same key in a row closes it; so does the
// editor window's activation. The note under the pointer is named on the strip.
class SplitW : public QWidget {
  Q_OBJECT

 public:
  // The strip, with the note name drawn over it.
  class Strip : public GrandPiano_Cl {
   public:
    using GrandPiano_Cl::GrandPiano_Cl;
    // Redraws the strip and names the key at its lower left.
    void showName(int key);
  };

  static constexpr int FullWidth = 676;
  static constexpr int StepWidth = 332;
  static constexpr int StripHeight = 48;
  static constexpr int FirstStep = 120;

  // The shared window: created hidden on first use (Event_Open runs).
  static SplitW* shared();
  static SplitW* existing();
  // Closes the picker when it is open.
  static void closeIfOpen();
  ~SplitW() override;

  void ShowMe(int param);
  void GrandPiano_Cl1_KeyON(int key);
  void GrandPiano_Cl1_KeyOFF(int key);
  void GrandPiano_Cl1_ShowKey(int key);
  void Event_Open();
  void Event_Close();

  int mValue = 0;  // the key last released
  int ParamX = 0;  // program data index, or 120 + sequencer step
  Strip* GrandPiano_Cl1 = nullptr;

  // The sequencer panel belongs to the sequencer, which fills this with its
  // Seq_SetValue(step, value, true); empty: a step pick changes nothing.
  struct Hooks {
    std::function<void(int step, int value)> setSequencerStep;
  };
  static Hooks& hooks();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  SplitW();
  static QPointer<SplitW>& instance();
};
