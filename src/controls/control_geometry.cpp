/*
 * Pure arithmetic with no state, shared by the controls' drawing and hit testing. Each function
 * maps a value to pixels, or a pointer position back to a value or key. The piano and key-strip
 * functions share per-semitone tables, so the key found under a point and the key drawn at a place
 * come from the same numbers.
 */
#include "controls/control_geometry.h"

#include <cmath>

int knobFrameFromValue(int value, int min, int max) {
  const int range = max - min;
  if (range <= 0) return 0;
  const float k = 290.0f / static_cast<float>(range);
  // This works out to 290*(value-min)/range/5.18: on 0..127, value 127 gives 55.98, so frame 55,
  // and value 64 gives frame 28.
  double f = (290.0 - (range - (value - min)) * static_cast<double>(k)) / 5.18;
  if (f > 56) f = 56;
  if (f < 0) f = 0;
  return static_cast<int>(f);
}

std::optional<int> knobTurnOffset(int x, int y, int c, int min, int max) {
  double a = 0;
  if (x == c && y == c) return std::nullopt;
  // t is the atan of dx/dy in degrees; the quadrant cases turn it into an angle clockwise from
  // straight down, so straight left is 90, up is 180 and right is 270.
  const double t = (y != c) ? std::atan(static_cast<double>(x - c) / static_cast<double>(y - c)) * 57.295828 : 0.0;
  if (x > c) {
    if (y < c) a = 180 - t;
    else if (y == c) a = 270;
    else a = (90 - t) + 270;
  } else if (x == c) {
    a = (y < c) ? 180 : 0;
  } else {
    if (y > c) a = -t;
    else if (y < c) a = (90 - t) + 90;
    else a = 90;
  }
  // The first 35 degrees past straight down give Min: pointing up on a 0..127 knob gives
  // (180-35)*127/290, so 63.
  a -= 35;
  if (a < 0) a = 0;
  if (a > 290) a = 290;
  return static_cast<int>(a * (max - min) / 290.0);
}

std::optional<int> linearKnobValue(int mode, int startValue, int dx, int dy, int max) {
  const double d = (max < 15) ? 15.0 : 1.0;
  // Each drag term is divided and truncated on its own: on a knob with Max 10, dy -20 gives
  // -20/15, so one step up.
  if (mode == 1) return startValue - static_cast<int>(dy / d);
  if (mode == 2) return startValue - (static_cast<int>(dy / d) + static_cast<int>(-dx / d));
  return std::nullopt;
}

int sliderValueAt(int y, int max, int range, int thumbSize) {
  return max - static_cast<int>(y - thumbSize / 2.0) * range;
}

int sliderThumbPosition(int value, int max, int range) {
  if (range == 0) return 0;
  return static_cast<int>(static_cast<double>(max - value) / range + 1.0);
}

QRect scaledRect(float left, float top, float width, float height, float factor) {
  return QRect(static_cast<int>(left * factor), static_cast<int>(top * factor), static_cast<int>(width * factor),
               static_cast<int>(height * factor));
}

int centredTextX(double width, double pixelsPerByte, int n) {
  return static_cast<int>((width - pixelsPerByte * n) / 2.0);
}

EnvelopePoints envelopePoints(const std::array<int, 13>& ValueX, const std::array<int, 13>& ValueY, float Scale,
                              int areaHeight) {
  EnvelopePoints p;
  const double s = Scale;
  // XX[0] stays 0, and each point is placed from the already truncated previous one: with Scale
  // 0.5, ValueX[1] 10 and ValueX[2] 7 give 5 and 8.
  for (int i = 1; i <= 10; ++i) p.XX[i] = static_cast<int>(p.XX[i - 1] + ValueX[i] * s);
  for (int i = 0; i <= 10; ++i) p.YY[i] = static_cast<int>((areaHeight - 3) - ValueY[i] * s);
  return p;
}

std::optional<int> envelopeHandleAt(const EnvelopePoints& pts, const std::array<bool, 11>& Box, int x, int y,
                                    int Eleft, int ETop) {
  for (int i = 0; i <= 4; ++i) {
    const int cx = pts.XX[i] + Eleft;
    const int cy = pts.YY[i] + ETop;
    // The box test is strict, so a hit lies within 5 pixels of the point on each axis; points
    // without a handle are passed over.
    if (cx - 6 < x && x < cx + 6 && cy - 6 < y && y < cy + 6 && Box[i]) return i;
  }
  return std::nullopt;
}

namespace {
// Left edge of each semitone within a 126-pixel octave; kBlack and kWhite name the semitones of
// each colour.
constexpr int kPianoOffset[12] = {0, 11, 18, 32, 36, 54, 65, 72, 84, 90, 104, 108};
constexpr int kBlack[5] = {1, 3, 6, 8, 10};
constexpr int kWhite[7] = {0, 2, 4, 5, 7, 9, 11};

// key strip: highlight position and shape of each semitone, and its zone
constexpr int kStripPos[12] = {0, 6, 9, 15, 18, 27, 33, 36, 42, 45, 51, 54};
constexpr int kStripShape[12] = {0, 1, 2, 1, 3, 0, 1, 2, 1, 2, 1, 3};
constexpr int kStripLo[12] = {0, 6, 10, 15, 19, 28, 33, 37, 42, 46, 51, 55};
constexpr int kStripHi[12] = {9, 13, 18, 22, 27, 36, 40, 45, 49, 54, 58, 62};
}  // namespace

int pianoSemitoneOffset(int semitone) { return kPianoOffset[((semitone % 12) + 12) % 12]; }

int pianoKeyLeft(int key) { return 126 * (key / 12) + kPianoOffset[key % 12]; }

int pianoKeyAt(int x, int y) {
  if (x < 0) return -1;
  const int o = x / 126;
  const int d = x - 126 * o;
  if (y < 63) {
    // Black keys are tried first and only in the top 63 rows, so they win where they overlap white
    // keys: x 140, y 10 is key 13, while x 140, y 70 is key 12.
    for (int s : kBlack) {
      const int lo = kPianoOffset[s] - (s == 1 ? 2 : 1);
      if (lo < d && d < kPianoOffset[s] + 11) return 12 * o + s;
    }
  }
  for (int s : kWhite)
    if (kPianoOffset[s] - 1 < d && d < kPianoOffset[s] + 18) return 12 * o + s;
  return -1;
}

std::optional<StripKey> keyStripKeyAt(int x, int y) {
  if (x < 0 || x > 676) return std::nullopt;
  const int o = x / 63;
  const int d = x - 63 * o;
  // x 70, y 10 falls 7 pixels into octave 1, inside C sharp's zone: key 13, highlight 69, shape 1.
  auto found = [&](int s) { return StripKey{12 * o + s, kStripPos[s] + 63 * o, kStripShape[s]}; };
  if (y < 29)
    for (int s : kBlack)
      if (kStripLo[s] <= d && d <= kStripHi[s]) return found(s);
  for (int s : kWhite)
    if (kStripLo[s] <= d && d <= kStripHi[s]) return found(s);
  return std::nullopt;
}

StripKey keyStripKey(int key) {
  const int o = key / 12;
  const int s = key - 12 * o;
  return StripKey{key, kStripPos[s] + 63 * o, kStripShape[s]};
}

float wheelRange(int min, int max, int slotHeight, int thumbHeight) {
  const int travel = slotHeight - thumbHeight;
  if (travel <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(max - min) / travel);
}

int wheelValueAt(int y, int min, int max, float range) {
  // The top 10 pixels of the slot all mean Max: with a range of 1.0, y 40 gives 127 - 30 = 97.
  int t = y - 10;
  if (t < 0) t = 0;
  const int k = static_cast<int>(std::floor(t * static_cast<double>(range)));
  int v = max - k;
  if (v > max) v = max;
  if (v < min) v = min;
  return v;
}

int wheelThumbTop(int value, int max, float range) {
  if (range <= 0) return 0;
  return static_cast<int>((max - value) / static_cast<double>(range));
}
