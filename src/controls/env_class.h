#pragma once

#include <array>

#include "controls/canvas_control.h"
#include "controls/control_geometry.h"

// One four-stage envelope (attack, decay, sustain, release) as a filled line
// graph whose break points 1, 2 and 4 are dragged with the mouse. The graph
// is drawn unscaled into SLF and copied onto the control at ScaleWN; a drag
// reports each changed value to the parameter engine, whose SetValue call
// back is what redraws it.
class EnvClass : public CanvasControl {
  Q_OBJECT
 public:
  explicit EnvClass(QWidget* parent = nullptr);

  std::array<bool, 11> Box{};
  int CurrentX = 0;
  int CurrentY = 0;
  bool Down = false;
  int DownIndex = 0;
  bool DragOn = false;
  int DValX = 0;
  int DvalY = 0;
  int EHeight = 0;
  int Eleft = 0;
  int ETop = 0;
  int EWidth = 0;
  bool HasGrid = false;
  bool HasMidGrid = false;
  int MaxX = 0;
  int MaxY = 0;
  int MinY = 0;
  int NumberOfLines = 0;
  int offset = 0;
  float Scale = 0;
  std::array<bool, 13> SkipY{};
  QImage SLF;
  int TypeX = 0;
  std::array<int, 13> ValueX{};
  std::array<int, 13> ValueY{};
  std::array<int, 13> XX{};
  int xxx = 0;
  std::array<int, 13> YY{};
  int yyy = 0;
  QImage SLFbk;
  bool HasBk = false;
  float ScaleWN = 1.0f;
  int Par1 = 0, Par2 = 0, Par3 = 0, Par4 = 0;
  int NRPN1 = 0, NRPN2 = 0, NRPN3 = 0, NRPN4 = 0;
  Pic Background;

  void Initialize(int left, int top, int width, int height, int lines, bool hasBk, bool hasGrid);
  void SetValueX(int point, int value);
  void SetValueY(int point, int value);
  void SetValue(int stage, int value);
  void SetValueS(int attack, int decay, int sustain, int release);
  void PaintMeP();
  void PaintMe();
  void ParEnvel();
  void ValueChangedX(int point, int value);
  void ValueChangedY(int point, int value);
  void InitializePar(int attack, int decay, int sustain, int release);
  void InitializeNR(int attack, int decay, int sustain, int release);
  void setBounds(int left, int top, int width, int height);
  void ScaleMe(float factor) { ScaleWN = factor; }
  void Resized() { ParEnvel(); }

  // the two styles, drawn into any canvas of the graph area's size
  void drawBackgroundStyle(Canvas& g) const;
  void drawPlainStyle(Canvas& g) const;
  // the pointer in the graph's unscaled coordinates
  QPoint unscaled(int x, int y) const;

  bool Event_MouseDown(int x, int y);
  void Event_MouseDrag(int x, int y);
  void Event_MouseUp(int x, int y);

 protected:
  void eventPaint(Canvas& g) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void recompute();
  void drawInto(QImage& target, bool background);
  void drawCurve(Canvas& g) const;
  void report(int dataIndex, int nrpn, int value);
  bool hasPar_ = false;  // InitializePar and InitializeNR have given the parameters
  bool hasNr_ = false;
};
