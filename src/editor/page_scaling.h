#pragma once

#include <QSize>

// The editor window's two pages and its display scale. Everything below the
// 20-pixel toolbar strip is laid out in design pixels (1150 x 670) times the
// scale s = window width / 1150; the strip and its buttons never scale.
namespace ModuleNew {

// 98 builds the Sequencer page (sequencer panel full size, program panel as a
// thumbnail), 97 the Program page; any other code does nothing. Reached only
// through EditX::SwitchPanels.
void SwitchPrgSeq(int page);
// Sets the display scale from the window's width and lays the current page
// out again. Every resize of the editor window calls it.
void ScaleALL(int width);

}  // namespace ModuleNew

namespace PageScaling {

inline constexpr int DesignWidth = 1150;
inline constexpr int DesignHeight = 670;
inline constexpr int StripHeight = 20;
inline constexpr double ThumbnailDivisor = 2.6;

// The one conversion of a scaled design value to whole pixels: the fraction
// is dropped, as the panels and controls do.
inline int toPixels(double value) { return static_cast<int>(value); }
// The display scale of a window width, held in single precision.
inline float scaleOf(int width) { return static_cast<float>(static_cast<double>(width) / DesignWidth); }
// The window's content size for a Display menu percentage: the panel at that
// percentage plus the unscaled toolbar strip, rounded to whole pixels.
QSize displaySize(int percent);
// The Display entry the editor opens at (nothing keeps another between runs):
// the whole panel shows from the start.
inline constexpr int OpeningPercent = 100;

}  // namespace PageScaling
