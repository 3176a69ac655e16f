#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <functional>

// The editor's toolbar strip: TBar(0) to TBar(10) and the status line. A
// window wide enough for the whole strip keeps the buttons' design places; a
// narrower one (the Display menu's 50 % and 60 %) draws the buttons closer
// and narrower, down to their captions, then in a smaller type, so that every
// button stays whole inside the window with a status line beside them.
namespace ToolbarLayout {

// One button as designed. Common to all: pressed face #202020, frame
// #2D8CBA, pressed frame black, flat, centred, top offset 1.
struct Entry {
  const char* caption;
  int command;
  unsigned back, fore;
  int fontSize, left, top, width, height;
  bool sequencerOnly;
  const char* help;
};

inline constexpr int ButtonCount = 11;
inline constexpr int PageButton = 5;
inline constexpr const char* SequencerPageCaption = "Program";  // TBar(5) on the Sequencer page

inline constexpr std::array<Entry, ButtonCount> Design{{
    {"Receive", 71, 0x352E43, 0xFFFFFF, 9, 9, 4, 50, 13, false, "Receive Current Program"},
    {"Send", 70, 0x352E43, 0xFFFFFF, 9, 62, 4, 50, 13, false, "Send Current Program"},
    {"Snap", 800, 0x293047, 0xFFFFFF, 10, 118, 3, 50, 15, false, "Add current Program to Snap clipboard"},
    {"Write", 104, 0x293047, 0xFFFFFF, 10, 170, 3, 50, 15, false, "Write current Program to the Doruz"},
    {"Program Banks", 99, 0x293047, 0x00FFFF, 10, 226, 3, 80, 15, false,
     "Show Program Banks and select Programs for editing"},
    {"Sequencer", 98, 0x293047, 0x00FFFF, 10, 308, 3, 80, 15, false, "Use HOME key to toggle"},
    {"Globals", 106, 0x293047, 0xFFFFFF, 10, 394, 3, 50, 15, false, "Global settings"},
    {"Morpher", 505, 0x293047, 0xFFFFFF, 10, 446, 3, 50, 15, false, "Morph the current program to another program"},
    {"Genetics", 503, 0x293047, 0xFFFFFF, 10, 498, 3, 50, 15, false, "Program generator utility"},
    {"Seq Tmpl", 700, 0x293047, 0xFFFFFF, 10, 556, 3, 64, 15, true, "Sequencer Templates"},
    {"Draw Mode", 74, 0x293047, 0xFFFFFF, 10, 623, 3, 64, 15, true,
     "Change the mouse behaviour while adjusting seq steps"},
}};

// The status line's row and the room kept for it beside the buttons: enough
// for a knob turn's whole line ("Rec. NRPN Index: 123 Val: 127").
inline constexpr int StatusTop = 3;
inline constexpr int StatusHeight = 14;
inline constexpr int StatusRoom = 124;
// The least type a caption is given before the buttons are squeezed.
inline constexpr int SmallestFont = 7;

struct ButtonPlace {
  QRect rect;
  int fontSize = 0;
};

struct Strip {
  std::array<ButtonPlace, ButtonCount> buttons;
  QRect status;
  bool asDesigned = false;  // every button in its design place and type
};

// The width of a caption at a pixel size in the buttons' type.
using Measure = std::function<int(const QString& caption, int pixelSize)>;
int captionWidth(const QString& caption, int pixelSize);

// The strip for a window content width on a page. Every button keeps its
// place on both pages (the Sequencer page's two buttons leave their room
// empty on the Program page), and the status line runs from the last shown
// button to the window's right edge.
Strip layOut(int width, bool sequencerPage, const Measure& measure = captionWidth);

}  // namespace ToolbarLayout
