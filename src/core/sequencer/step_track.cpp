/*
 * Implements StepTrack's editing. SetValue is the one path that clamps, stores, repaints and
 * optionally sends a step, and the mouse handlers find the step with FindIndex and the zone by
 * height before they route edits through it.
 */
#include "core/sequencer/step_track.h"

#include "core/engine/param_engine.h"
#include "core/sequencer/step_data.h"

namespace {
bool isStep(int k) { return k >= 0 && k < SequencerStep::StepsPerTrack; }
}  // namespace

void StepTrack::InitializeMe() {
  ScaleWN = 1.0f;
  DrawMode = Sliders;
  Width = 458;
  Height = 165;
  StepWidth = 28;
}

void StepTrack::ScaleMe(float factor) {
  ScaleWN = factor;
  // Sizes are truncated and nothing is repainted: a factor of 1.5 gives 687 x 247.
  Width = static_cast<int>(458.0 * static_cast<double>(factor));
  Height = static_cast<int>(165.0 * static_cast<double>(factor));
}

void StepTrack::setBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
  RePaint();
}

void StepTrack::RePaint() {
  for (int k = 0; k < SequencerStep::StepsPerTrack; ++k) PaintME(k);
}

void StepTrack::SetValue(int step, int value, bool send) {
  if (!isStep(step)) return;
  // The stored and sent value is the clamped one, so 127 on a track other than track 1 becomes
  // 126.
  xValue[static_cast<size_t>(step)] = SequencerStep::clampToTrack(SeqIndex, value);
  PaintME(step);
  if (send) {
    const int p = SequencerStep::parameter(SeqIndex, step);
    ModuleNew::SendParamChange(1, p, 0, p, xValue[static_cast<size_t>(step)], true);
  }
}

void StepTrack::SetValueS(const std::array<int, 16>& values, bool send) {
  for (int i = 0; i < SequencerStep::StepsPerTrack; ++i) SetValue(i, values[static_cast<size_t>(i)], send);
}

int StepTrack::FindIndex(int x) const {
  const double band = static_cast<double>(ScaleWN) * StepWidth;
  // At scale 1 each band is 28 wide: x 30 hits step 1, while x 28, which sits on a border, hits
  // none, as does any x past 448.
  for (int k = 0; k < SequencerStep::StepsPerTrack; ++k)
    if (band * k < x && x < band * (k + 1)) return k;
  return -1;
}

void StepTrack::SelectSliders(int from, int to, bool on) {
  // Every step is cleared first, so only from..to can end up selected.
  Selected.fill(false);
  for (int k = from; k <= to; ++k)
    if (isStep(k)) Selected[static_cast<size_t>(k)] = on;
}

bool StepTrack::MouseDown(int x, int y) {
  LabDown = SlidDown = false;
  CurrentCnt = FindIndex(x);
  pressedStep_ = CurrentCnt;
  if (CurrentCnt == -1) return false;
  const double s = ScaleWN;
  const int k = CurrentCnt;
  // A top-strip press changes and sends the step at once and sets neither flag, so a following
  // drag or release does nothing.
  if (y < 15.0 * s) {
    const auto r = SequencerStep::topStripPress(SeqIndex, xValue[static_cast<size_t>(k)], bValue[static_cast<size_t>(k)]);
    bValue[static_cast<size_t>(k)] = r.kept;
    SetValue(k, r.value, true);
  } else if (y > Height - 15.0 * s) {
    LabDown = true;
  } else {
    SlidDown = true;
  }
  return true;
}

void StepTrack::MouseDrag(int x, int y) {
  if (!SlidDown) return;
  const int v = SequencerStep::dragValue(y, ScaleWN);
  if (DrawMode == Pen) {
    CurrentCnt = FindIndex(x);
    // Pen mode writes whichever step lies under the pointer, so a sweep draws across steps; only
    // changed values are sent.
    if (CurrentCnt >= 0 && v != xValue[static_cast<size_t>(CurrentCnt)]) SetValue(CurrentCnt, v, true);
    return;
  }
  if (isStep(pressedStep_) && v != xValue[static_cast<size_t>(pressedStep_)]) SetValue(pressedStep_, v, true);
}

void StepTrack::MouseUp(int, int) {
  if (LabDown && KeyMode && isStep(pressedStep_)) openNotePicker(SequencerStep::parameter(SeqIndex, pressedStep_));
}

bool StepTrack::MouseWheel(int x, int, int delta) {
  CurrentCnt = FindIndex(x);
  if (CurrentCnt == -1) return false;
  const int k = CurrentCnt;
  const int d = wheelStep();
  // Only the sign of delta counts, and SetValue clamps the result, so turning past a limit resends
  // the limit.
  if (delta < 0) SetValue(k, xValue[static_cast<size_t>(k)] - d, true);
  else if (delta > 0) SetValue(k, xValue[static_cast<size_t>(k)] + d, true);
  return false;
}
