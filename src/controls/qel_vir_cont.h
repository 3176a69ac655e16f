#pragma once

#include <QImage>
#include <QString>
#include <optional>

#include "controls/canvas.h"

// One knob, value box or LED switch of a panel. Not a widget: the host panel
// owns it, places it, forwards mouse and wheel events in the control's own
// coordinates and copies ImageX to the screen at (Left, Top). The control
// never shows an edited value by itself: it reports the candidate value to
// the parameter engine, which calls setValue back.
class QelVirCont {
 public:
  // ControlKind, the values of CntType
  enum Kind { ValueBox = 0, LedLeft = 1, Knob = 3, VerticalSlider = 4, Toggle = 5, DragMark = 9, LedCentred = 101 };

  int KnobIndex = 0;
  int Y_onMouseDown = 0;
  int X_onMouseDown = 0;
  int ThumbPosition = 0;
  int Range = 0;
  int SliderZone = 0;
  int THUMBSize = 0;
  int LedType = 0;
  bool DragOn = false;
  bool DownOn = false;
  int CntType = 0;
  QString xCaption;
  int xCC = 0;
  int LabWidth = 0;
  Pic KnobFilmImage;
  Pic LedRdImageON;
  Pic LedRdImageOFF;
  Pic LedRdImageDN;
  QString Caption;
  int Param = 0;
  int xValue = 0;
  int CallType = 0;
  int FlaG = 0;
  int xIndex = 0;
  int chValue = 0;
  int Min = 0;
  int Max = 0;
  int NRPN = 0;
  float mLeft = 0;
  float mTop = 0;
  float mWidth = 0;
  float mHeight = 0;
  int bValue = 0;
  float ScaleWN = 0;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  QImage ImageX;  // null while absent

  void InitializeMe(int xIndex, const QString& Caption, int left, int top, int width, int height, int Min, int Max,
                    int CntType, int Param, int LabWidth);
  void ScaleMe(float factor);
  void setValue(int value, bool send);
  void Send_Change();
  int GetValueK(int value) const;
  void MoveSlider(int value);
  int GetValueV(int y) const;
  void ValueChanged(int value, const QString& caption);
  void ValueChanging(int value, const QString& caption);

  void Paint();
  void PaintCnt(Canvas& g) const;
  void PaintCap(Canvas& g) const;

  bool MouseWheel(int delta);  // delta > 0: a scroll downwards
  void MouseUp(int x, int y);
  void MouseExit() { CallType = 3; }
  void MouseEnter() { CallType = 2; }
  bool MouseDown(int x, int y);
  void MouseDrag(int x, int y);
  // value offset from Min of a pointer position; none for the knob's centre
  std::optional<int> KnobImg_Turn(int x, int y, int centre) const;

  // Whether this control stands for a parameter the engine knows: it has been
  // set up, and it is not a placeholder row (data index 0 is the only
  // parameter with NRPN 0).
  bool hasParameter() const;

  // Every Paint also goes to this canvas while it is set (for tests and
  // diagnostics); paintCount counts the Paints that drew a face.
  Canvas* recorder = nullptr;
  int paintCount = 0;

 private:
  void toggle();
  void report(int source, int value);
  int clamp(int v) const;
  bool initialised_ = false;
};
