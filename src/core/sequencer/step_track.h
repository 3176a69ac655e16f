#pragma once

#include <array>

// One sequencer track of 16 steps as the user edits it (the track control
// SeqClass without its pictures): it keeps each step's value within the
// track's limits, turns presses, drags and wheel turns into step values and
// hands every edited step to the parameter engine as its step parameter. The
// host panel forwards the mouse in the track's own coordinates; the pictures
// are a subclass's (PaintME).
class StepTrack {
 public:
  enum Mode { Sliders = 0, Pen = 1 };

  virtual ~StepTrack() = default;

  float ScaleWN = 1.0f;
  int DrawMode = Sliders;
  int SeqIndex = 0;     // track 0..3
  int CurrentCnt = -1;  // step of the last press, pen drag or wheel turn
  int StepWidth = 28;
  bool LabDown = false;   // the last press was in the bottom strip
  bool SlidDown = false;  // the last press was in the slider area
  std::array<int, 16> bValue{};
  std::array<int, 16> xValue{};
  std::array<bool, 16> Selected{};
  bool KeyMode = false;
  int Left = 0;
  int Top = 0;
  int Height = 0;
  int Width = 0;

  virtual void InitializeMe();
  // New scale: Width and Height follow; nothing is drawn.
  void ScaleMe(float factor);
  void setBounds(int left, int top, int width, int height);
  void RePaint();
  // Limits, stores and draws; with send the step goes to the engine.
  void SetValue(int step, int value, bool send);
  void SetValueS(const std::array<int, 16>& values, bool send);
  // The step whose band holds x (bounds excluded), or -1.
  int FindIndex(int x) const;
  void SelectSliders(int from, int to, bool on);

  bool MouseDown(int x, int y);
  void MouseDrag(int x, int y);
  void MouseUp(int x, int y);
  // Always false: the wheel never captures the mouse.
  bool MouseWheel(int x, int y, int delta);

  // The step picture of a step (the Qt track draws it).
  virtual void PaintME(int step) { (void)step; }

 protected:
  // The bottom strip of a note-showing track was pressed and released.
  virtual void openNotePicker(int parameter) { (void)parameter; }
  // What one wheel notch adds when scrolling down (the user's preference).
  virtual int wheelStep() const { return 1; }

 private:
  // The step the press hit: slider drags and the release act on it alone,
  // whatever a wheel turn in between did to CurrentCnt.
  int pressedStep_ = -1;
};
