#pragma once

#include <array>
#include <vector>

#include "controls/canvas.h"
#include "controls/qel_but.h"
#include "controls/qel_vir_cont.h"
#include "core/engine/engine_state.h"
#include "editor/sequencer_page.h"
#include "sequencer/seq_class.h"

// The sequencer panel: the four tracks of the program's step sequencer on one
// 1150 x 670 design surface, with the eight sequencer controls of the active
// model and, beside each track, its "Functions", "Reset" and "Edit" buttons.
// It paints its background, titles, control pictures and step pictures into
// one backing picture and routes presses, drags, releases and the wheel to
// the control or track under the pointer. Two exist: the editor's Sequencer
// page (EditX.SQ) and the detached window's copy (FlashSQ.SQ); each
// registers itself for the engine.
class SeqAE : public SequencerPage, public Engine::SequencerPanelView {
  Q_OBJECT
 public:
  static constexpr int ControlCount = 8;

  explicit SeqAE(QWidget* parent = nullptr, bool mainPanel = true);
  ~SeqAE() override;

  std::array<QelVirCont, ControlCount> ParV;
  int CurControl = 0;
  SeqClass SeqC1;
  SeqClass SeqC0;
  SeqClass SeqC2;
  SeqClass SeqC3;
  // The track buttons: caption, command and look are all they have.
  std::array<QelBut*, 4> FunBut{};
  std::array<QelBut*, 4> ResetBut{};
  std::array<QelBut*, 4> EditBut{};

  void Event_Open();
  void SetInitial();
  void SetParametersDK();
  void SetParametersKB();

  // Shows a value on ParV(index), 0..7 (others change nothing); with send
  // the control reports it to the engine as a user change.
  void Par_SetValue(int index, int value, bool send);
  // Shows a value on step k % 16 of track k / 16 (k 0..63, others change
  // nothing); with send the step goes to the engine as parameter 120 + k.
  void Seq_SetValue(int k, int value, bool send);
  void RefreshSeq(int track) override;

  void setBounds(int left, int top, int width, int height) override;
  void setSize(int width, int height);
  void ScaleMe(float factor) override;
  void CloseMe() override;
  bool hasDrawModes() const override { return true; }
  void SelectPenMode(int x, int y) override;

  int FindControl(int x, int y) const;
  void FlashMe(int track);
  void SelectSteps(int track, int from, int to, bool on);

  void Event_Paint(Canvas& g) override;
  bool Event_MouseDown(int x, int y, bool contextual = false) override;
  void Event_MouseDrag(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) override;

  SeqClass& track(int t);
  const SeqClass& track(int t) const;

  // Engine::SequencerPanelView
  void Par_SetValue(int element, int value) override { Par_SetValue(element, value, false); }
  void Seq_SetValue(int k, int value) override { Seq_SetValue(k, value, false); }
  bool KeyMode(int t) const override;
  void SetKeyMode(int t, bool on) override;
  std::array<int, 16> StepValues(int t) const override;
  void SetValueS(int t, const std::array<int, 16>& values) override;

  int scaled(double design) const;

 private:
  int FindFlash(int x, int y) const;
  void placeButtons();
  void drawControl(int index);
  void drawSteps(const std::vector<SeqClass*>& tracks, int from, int to);
  // Copies images onto the backing (and the recorder), and shows that area.
  void drawOnBacking(const std::function<void(Canvas&)>& draw, const QRect& area);

  QImage backing_;
  bool backingDirty_ = true;
  // The picture each step last put on the backing: the engine shows an edit
  // back on the panel that made it, and the same picture is not copied twice.
  std::array<qint64, 64> onBacking_{};
  bool pressTracked_ = false;
};
