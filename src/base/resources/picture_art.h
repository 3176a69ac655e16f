#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <array>

class QPainter;

// The drawing of every application picture. Each function paints one picture
// from nothing and returns it untreated (white still white, no mask); the
// accessors in pictures.cpp apply the treatments and hold the results.
namespace AppResources::Art {

// Shared look.
inline const QColor kPanel{0x36, 0x3A, 0x3F};    // face of every virtual control
inline const QColor kAmber{0xE3, 0xA2, 0x3B};
inline const QColor kEnvLine{0xC9, 0x91, 0x0E};  // the envelope graph's line colour
// The lightest tone we ever paint: pure white is see-through in some pictures.
inline const QColor kNearWhite{0xF6, 0xF6, 0xF4};

// A sans font by pixel size; falls back to DejaVu Sans where Arial is missing.
QFont sans(int pixelSize, bool bold = false);
// A fresh opaque canvas filled with one colour.
QImage canvas(int width, int height, const QColor& fill);
// One knob at centre c: cap radius r, value 0..1 shown by the pointer and the lit arc.
void paintKnob(QPainter& p, QPointF c, double r, double value);

// Knob film: 57 frames, frame n at x = 52 n, 51 x 51 from y = 8.
inline constexpr int kFilmFrames = 57;
inline constexpr int kFilmPitch = 52;
inline constexpr int kFilmFrameSize = 51;
inline constexpr int kFilmTop = 8;
// The largest frame a value reaches; the last frame repeats it.
inline constexpr int kFilmLastTurn = 55;
QImage knobFilm();
QImage knobFilmMask();

// LEDs, 20 x 11: state 0 off, 1 lit, 2 held down.
QImage led(const QColor& hue, int state);

QImage valueBoxBody();  // 200 x 18
QImage valueBoxEnd();   // 14 x 18
QImage pushButton(bool pressed);  // 60 x 18
QImage roundT();
QImage roundTMask();
QImage arrow(bool pointsRight, const QColor& hue, QSize size);
QImage sendButton();    // 50 x 14
QImage wheelTrack();    // 19 x 90
QImage wheelThumb();    // 11 x 20
QImage stepLed();       // 16 x 9
QImage stepCap();       // 27 x 13
QImage envelopeBack();  // 200 x 58
QImage lcd();           // 164 x 43
QImage silverTile();    // 1024 x 200

// Piano keys of the on-screen keyboard: semitone 0..11, pressed or released.
inline constexpr int kWhiteKeyWidth = 18;
inline constexpr int kWhiteKeyHeight = 96;
inline constexpr int kBlackKeyWidth = 11;
inline constexpr int kBlackKeyHeight = 63;
QImage pianoKey(int semitone, bool pressed);

// The 128-key strip, 676 x 48, and its pressed-key highlights.
QImage keyStrip();
enum class StripKey { CF, Black, DGA, EB };
QImage stripHighlight(StripKey shape);

QImage programBackground();    // 1150 x 700
QImage sequencerBackground();  // 1150 x 700

// The sequencer background's "HOW TO" box, in the panel's design coordinates,
// level with track 4: the editor's Sequencer page lays the program panel's
// thumbnail over x 630..1072, y 170..427 of the panel at every scale.
inline constexpr QRect kSequencerHintsBox{605, 498, 533, 161};
// Its lines, written from kSequencerHintLeft inside the box at this pixel size.
inline constexpr int kSequencerHintLeft = 27;
inline constexpr int kSequencerHintSize = 11;
inline constexpr std::array<const char*, 5> kSequencerHints{
    "Drag up or down in a step's column to set its value.",
    "Click the top of a step to rest it (RST); on track 1 once more for OFF.",
    "Turn the mouse wheel over a step to nudge its value.",
    "Right-click a track to open it in a window of its own.",
    "Draw Mode on the toolbar switches between Sliders and Pen."};

QImage splash();               // 550 x 263
QImage splashMask();

}  // namespace AppResources::Art
