#pragma once

#include <QRect>
#include <array>
#include <optional>

// The arithmetic of the controls, apart from any drawing, so that painting,
// hit testing and input share one answer. Every fractional result becomes a
// whole number by dropping the fraction (toward zero), as the panels expect.

// Frame 0..56 of the knob film for a value of a Min..Max knob (at most 55 for
// values in range). A knob without a range shows frame 0.
int knobFrameFromValue(int value, int min, int max);

// Angle of a pointer around a knob's centre (c, c), clockwise on the screen
// from straight down, mapped onto the knob's 290-degree travel and returned as
// an offset from Min. No answer for the centre itself.
std::optional<int> knobTurnOffset(int x, int y, int c, int min, int max);

// Value of a linear knob drag (mode 1 vertical, 2 vertical and horizontal):
// upwards and to the right raise it, one step per pixel, or per 15 pixels on a
// knob whose Max is below 15. Not clamped. Other modes: no answer.
std::optional<int> linearKnobValue(int mode, int startValue, int dx, int dy, int max);

// The vertical slider's value at pointer height y, and its thumb offset for a
// value (kinds that no panel uses, kept for completeness).
int sliderValueAt(int y, int max, int range, int thumbSize);
int sliderThumbPosition(int value, int max, int range);

// A rectangle at a display scale.
QRect scaledRect(float left, float top, float width, float height, float factor);

// Left edge of a text of n bytes centred by a fixed per-byte width estimate.
int centredTextX(double width, double pixelsPerByte, int n);

// The envelope graph's five break points from its values: x from the time
// values (ValueX 1 attack, 2 decay, 3 the sustain stretch, 4 release), y from
// the levels (ValueY), at Scale pixels per unit in a graph area of areaHeight.
struct EnvelopePoints {
  std::array<int, 13> XX{};
  std::array<int, 13> YY{};
};
EnvelopePoints envelopePoints(const std::array<int, 13>& ValueX, const std::array<int, 13>& ValueY, float Scale,
                              int areaHeight);

// The handle under an unscaled point (x, y) in control coordinates, given
// the points, the graph area's offset and which points have a handle; the
// first of points 0..4 whose 12-pixel box holds the point strictly wins.
std::optional<int> envelopeHandleAt(const EnvelopePoints& pts, const std::array<bool, 11>& Box, int x, int y,
                                    int Eleft, int ETop);

// The on-screen piano: key under (x, y) counted from its left edge (black
// keys only in the top 63 rows), or -1 for a point left of it; and the left
// edge of a key.
int pianoKeyAt(int x, int y);
int pianoKeyLeft(int key);
int pianoSemitoneOffset(int semitone);

// The 128-key strip: key under (x, y), its highlight x and shape (0 C/F,
// 1 black, 2 D/G/A, 3 E/B); no key left of 0 or right of 676.
struct StripKey {
  int key = -1;
  int highlightX = 0;
  int shape = 0;
};
std::optional<StripKey> keyStripKeyAt(int x, int y);
StripKey keyStripKey(int key);  // highlight of a key given by number

// The performance wheel: value units per pixel of thumb travel (0 when the
// slot is no taller than the thumb), the value at a pointer height, and the
// thumb's top for a value.
float wheelRange(int min, int max, int slotHeight, int thumbHeight);
int wheelValueAt(int y, int min, int max, float range);
int wheelThumbTop(int value, int max, float range);
