/*
 * Drives one panel control that has no widget of its own. InitializeMe sets geometry, range and
 * kind, ScaleMe remakes ImageX at the scaled size, and Paint redraws face and caption into ImageX
 * and the recorder. Mouse and wheel input only put a candidate into chValue and report it through
 * Send_Change. xValue, the knob frame or slider thumb, and xCaption change only when setValue or
 * ValueChanged is called with the engine's value. hasParameter gates every report and stays false
 * until InitializeMe has run.
 */
#include "controls/qel_vir_cont.h"

#include <QPainter>

#include "base/resources/pictures.h"
#include "controls/control_geometry.h"
#include "controls/control_links.h"

namespace {
const QColor kBackground = rgb(0x363A3F);
const QColor kBoxText = rgb(0xFDC7BD);
const QColor kWhite = rgb(0xFFFFFF);

int byteLength(const QString& s) { return static_cast<int>(s.toUtf8().size()); }

// A knob writes its value over the foot of its picture, in the opening of
// its scale, which holds a short value only. A knob with room for a line under
// the picture (the sequencer's tempo, whose "250 bpm" would cover the ring)
// writes its value there and its label under that.
constexpr int KnobWithValueLine = 80;
struct KnobTexts {
  int valueBaseline, labelBaseline;
};
// Baselines, before scaling, for a knob's value and label: a design height of 80 or more gives 62
// and 75, anything shorter gives 46 and 58.
KnobTexts knobTexts(float designHeight) {
  return designHeight >= KnobWithValueLine ? KnobTexts{62, 75} : KnobTexts{46, 58};
}

}  // namespace

void QelVirCont::InitializeMe(int index, const QString& caption, int left, int top, int width, int height, int min,
                              int max, int kind, int param, int labWidth) {
  ScaleWN = 1.0f;
  KnobFilmImage = CONTROL_PIC(KnobArrayMO);
  LedRdImageON = CONTROL_PIC(IledR11);
  LedRdImageOFF = CONTROL_PIC(IledR01);
  LedRdImageDN = CONTROL_PIC(IledR21);
  Width = width;
  Height = height;
  ImageX = newPicture(Width, Height);
  Left = left;
  // The drawn Top and the stored mTop both sit 16 pixels above the given top.
  Top = top - 16;
  xIndex = index;
  Caption = caption;
  Min = min;
  Max = max;
  CntType = kind;
  Param = param;
  LabWidth = labWidth;
  xValue = 0;
  LedType = 1;
  mLeft = static_cast<float>(left);
  mTop = static_cast<float>(top - 16);
  mWidth = static_cast<float>(width);
  mHeight = static_cast<float>(height);
  if (kind == Knob) {
    KnobIndex = 0;
    Range = Max - Min;
  } else if (kind == DragMark) {
    KnobIndex = 2;
  } else if (kind == VerticalSlider) {
    THUMBSize = 31;
    SliderZone = Height;
    // The value step per thumb pixel over a 61-pixel travel (92 less the 31-pixel thumb): Min 0
    // and Max 127 give 127 / 61, truncated to 2.
    Range = static_cast<int>((Max - Min) / static_cast<double>(92 - THUMBSize));
    MoveSlider(Min);
  }
  initialised_ = true;
}

void QelVirCont::ScaleMe(float factor) {
  ScaleWN = factor;
  const QRect r = scaledRect(mLeft, mTop, mWidth, mHeight, factor);
  Left = r.left();
  Top = r.top();
  Width = r.width();
  Height = r.height();
  // ImageX keeps the size it was made with, so a new picture at the scaled size is made before
  // Paint.
  ImageX = newPicture(Width, Height);
  Paint();
}

int QelVirCont::clamp(int v) const {
  if (v > Max) v = Max;
  if (v < Min) v = Min;
  return v;
}

bool QelVirCont::hasParameter() const {
  // NRPN 0 counts only for data index 0. xIndex 5 with NRPN 0 reports nothing, and neither does a
  // negative index or NRPN.
  return initialised_ && xIndex >= 0 && NRPN >= 0 && (NRPN != 0 || xIndex == 0);
}

void QelVirCont::report(int source, int value) {
  if (hasParameter()) ControlLinks::sendParamChange(source, xIndex, Param, NRPN, value);
}

void QelVirCont::setValue(int value, bool send) {
  const int c = clamp(value);
  xValue = c;
  if (CntType == Knob) KnobIndex = GetValueK(c);
  else if (CntType == VerticalSlider) MoveSlider(c);
  xCaption = ControlLinks::valueCaption(Param, c);
  Paint();
  // With send false the engine's value is only shown; with send true it is also reported as a
  // value change.
  if (send) report(ParamSource::ValueChange, c);
}

void QelVirCont::Send_Change() {
  chValue = clamp(chValue);
  // The candidate is clamped first and reported only when it differs from the shown value. xValue
  // itself stays as it is until the engine calls back.
  if (chValue != xValue) {
    CallType = 1;
    report(ParamSource::ValueChange, chValue);
  }
}

int QelVirCont::GetValueK(int value) const { return knobFrameFromValue(value, Min, Min + Range); }

void QelVirCont::MoveSlider(int value) { ThumbPosition = sliderThumbPosition(value, Max, Range); }

int QelVirCont::GetValueV(int y) const { return sliderValueAt(y, Max, Range, THUMBSize); }

void QelVirCont::ValueChanged(int value, const QString& caption) {
  const int c = clamp(value);
  // A value that equals the shown one after clamping neither updates the caption nor repaints.
  if (c == xValue) return;
  ValueChanging(c, caption);
  Paint();
}

// Updates the value, the frame or thumb, and the caption without painting; ValueChanged adds the
// Paint.
void QelVirCont::ValueChanging(int value, const QString& caption) {
  const int c = clamp(value);
  xValue = c;
  if (CntType == Knob) KnobIndex = GetValueK(c);
  else if (CntType == VerticalSlider) MoveSlider(c);
  xCaption = caption;
}

void QelVirCont::Paint() {
  if (ImageX.isNull()) return;
  QPainter p(&ImageX);
  PainterCanvas picture(p);
  if (recorder) {
    TeeCanvas both(picture, *recorder);
    PaintCnt(both);
    PaintCap(both);
  } else {
    PaintCnt(picture);
    PaintCap(picture);
  }
  // Reached only when ImageX exists, so the count skips the early return above.
  ++paintCount;
}

void QelVirCont::PaintCnt(Canvas& g) const {
  if (ImageX.isNull()) return;
  const double s = ScaleWN;
  auto w = [s](double v) { return static_cast<int>(v * s); };
  g.fillRect(QRect(0, 0, Width, Height), kBackground);
  auto led = [&](int x) {
    if (LedType != 1) return;
    // xValue 2 shows the pressed picture, and any other value outside 0..2 shows no LED.
    const Pic* pic = xValue == 0 ? &LedRdImageOFF : xValue == 1 ? &LedRdImageON : xValue == 2 ? &LedRdImageDN : nullptr;
    if (pic) g.picture(*pic, QRect(0, 0, 20, 11), QRect(x, w(3), w(20), w(11)));
  };
  switch (CntType) {
    case ValueBox:
      g.picture(CONTROL_PIC(LabelBoxL), QRect(0, 0, 200, 18), QRect(0, 0, w(200), w(18)));
      g.picture(CONTROL_PIC(LabelBoxR), QRect(0, 0, 14, 18), QRect(w(mWidth - 14), 0, w(14), w(18)));
      g.text(xCaption, QPoint(w(8), w(13)), TextStyle{QStringLiteral("Arial"), w(10), false, kBoxText});
      break;
    case LedLeft:
      led(0);
      break;
    case LedCentred:
      led(w((mWidth - 20) / 2.0));
      break;
    case Knob:
      // Film frames stand 52 pixels apart, each 51 pixels square, from y 8. KnobIndex 3 reads x
      // 156 to 206, placed around the middle of the design width.
      g.picture(KnobFilmImage, QRect(52 * KnobIndex, 8, 51, 51), QRect(w(mWidth / 2.0 - 25), 0, w(51), w(51)));
      // The value is centred by an estimate of 5.4 pixels per UTF-8 byte of xCaption.
      g.text(xCaption, QPoint(w((mWidth - 5.4 * byteLength(xCaption)) / 2.0), w(knobTexts(mHeight).valueBaseline)),
             TextStyle{QStringLiteral("Arial"), w(10), false, kWhite});
      break;
    default:
      break;
  }
}

void QelVirCont::PaintCap(Canvas& g) const {
  if (ImageX.isNull()) return;
  const double s = ScaleWN;
  auto w = [s](double v) { return static_cast<int>(v * s); };
  const TextStyle style{QStringLiteral("Arial"), w(11), false, kWhite};
  // With mWidth 60, "Cutoff" (6 bytes) gives (60 - 33.6) / 2 = 13.2, so x 13 at scale 1.
  const int cx = w((mWidth - 5.6 * byteLength(Caption)) / 2.0);
  switch (CntType) {
    case ValueBox: g.text(Caption, QPoint(cx, w(29)), style); break;
    case LedLeft: g.text(Caption, QPoint(w(30), w(12)), style); break;
    case LedCentred: g.text(Caption, QPoint(cx, w(28)), style); break;
    case Knob: g.text(Caption, QPoint(cx, w(knobTexts(mHeight).labelBaseline)), style); break;
    default: break;
  }
}

void QelVirCont::toggle() {
  chValue = (xValue == 0) ? 1 : 0;
  Send_Change();
}

bool QelVirCont::MouseDown(int x, int y) {
  X_onMouseDown = x;
  Y_onMouseDown = y;
  switch (CntType) {
    case ValueBox:
      if (y < 18) {
        DownOn = true;
        return true;
      }
      return false;
    case Knob:
      DragOn = true;
      // bValue is where the linear knob modes and the slider measure the drag from.
      bValue = xValue;
      // a drag starts from what the control shows now, so a value changed
      // from outside since the last drag is not mistaken for no change
      chValue = xValue;
      return true;
    case DragMark:
    case VerticalSlider:
      DragOn = true;
      bValue = xValue;
      return false;
    case Toggle:
      toggle();
      return false;
    case LedLeft:
      // Only the 25 pixels of LED at the left toggle: at scale 1.2 that is any x below 30.
      if (x < 25.0 * ScaleWN) toggle();
      return false;
    case LedCentred: {
      // The LED spans (mWidth - 20) / 2 and the 20 pixels after it, scaled. mWidth 60 at scale 1
      // toggles for x strictly between 20 and 40.
      const double e = (mWidth - 20) / 2.0;
      if (e * ScaleWN < x && x < (e + 20) * ScaleWN) toggle();
      return false;
    }
    default:
      return false;
  }
}

void QelVirCont::MouseDrag(int x, int y) {
  if (!DragOn) return;
  if (CntType == VerticalSlider) {
    chValue = GetValueV(y);
    Send_Change();
    return;
  }
  if (CntType != Knob) return;
  const int mode = ControlLinks::knobMotionMode();
  if (mode == 1 || mode == 2) {
    // Modes 1 and 2 take the value from bValue plus the distance moved since the press, so the
    // knob's centre plays no part.
    chValue = *linearKnobValue(mode, bValue, x - X_onMouseDown, y - Y_onMouseDown, Max);
    Send_Change();
  } else if (mode == 0) {
    // Mode 0 follows the pointer's position around the centre. A pointer at the centre gives no
    // turn, and the move is ignored.
    const auto turn = KnobImg_Turn(x, y, Width / 2);
    if (!turn) return;
    const int w = clamp(*turn + Min);
    // Moves that land on the same value report nothing, which is why MouseDown seeds chValue from
    // xValue.
    if (w == chValue) return;
    chValue = w;
    Send_Change();
  }
}

std::optional<int> QelVirCont::KnobImg_Turn(int x, int y, int centre) const {
  return knobTurnOffset(x, y, centre, Min, Max);
}

void QelVirCont::MouseUp(int, int y) {
  // The pop-up is requested only when both press and release fall in the top 18 pixels of a value
  // box, and Max goes along as the value.
  if (CntType == ValueBox && DownOn && y < 18) {
    CallType = ParamSource::PopUp;
    report(ParamSource::PopUp, Max);
  }
  DragOn = false;
  DownOn = false;
}

bool QelVirCont::MouseWheel(int delta) {
  const int step = ControlLinks::wheelStep();
  // The wheel steps from the shown value, not from a pending candidate. A delta of 0 does nothing,
  // and the method returns false either way.
  if (delta < 0) {
    chValue = xValue - step;
    Send_Change();
  } else if (delta > 0) {
    chValue = xValue + step;
    Send_Change();
  }
  return false;
}
