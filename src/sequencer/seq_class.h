#pragma once

#include <QImage>
#include <array>

#include "controls/canvas.h"
#include "core/sequencer/step_track.h"

// One sequencer track of the panel with its step pictures: every PaintME
// draws the step anew into SliderP(step), which the host panel copies onto
// itself at (SliderLeft(step), SliderTop). The track never draws on the
// screen and never writes the program: its edits go to the engine, which
// shows them back through the host.
class SeqClass : public StepTrack {
 public:
  std::array<QImage, 16> SliderP;
  std::array<int, 16> SliderLeft{};
  int SliderTop = 0;

  void InitializeMe() override;
  void PaintME(int step) override;
  // Draws a step's picture onto any canvas of its size (the painting itself).
  void paintStep(Canvas& g, int step) const;

  // Every step drawing also goes to this canvas while it is set.
  Canvas* recorder = nullptr;
  // Makes the next PaintME of every step draw its picture anew.
  void forgetPictures();

 protected:
  void openNotePicker(int parameter) override;
  int wheelStep() const override;

 private:
  // What each picture shows: a step whose look has not changed keeps its
  // picture, so the engine showing an edit back costs no second drawing.
  struct Look {
    int value = -1;
    bool selected = false;
    bool keyMode = false;
    float scale = 0.0f;
    int height = 0;
    bool operator==(const Look&) const = default;
  };
  std::array<Look, 16> drawn_{};
};
