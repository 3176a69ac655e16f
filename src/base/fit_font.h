#pragma once

#include <QFont>
#include <QStringList>
#include <optional>

class QLineEdit;
class QWidget;

namespace ShellText {

// The font at the largest size, from its own down to 7 points (9 pixels for
// a font sized in pixels), at which every text fits the room. Where even the
// smallest size runs wider, its letters are narrowed (a condensed face, then
// squeezed) until the texts fit, down to half their width: a name of wide
// letters stays whole rather than losing its end. A text drawn at a scale
// names its own least size, in the font's unit, as `smallest`.
QFont fittedFont(QFont font, const QStringList& texts, int room, int smallest = 0);

// The font a list cell's text needs to lie whole in its room: nothing while
// it fits in the list's own font, else the fitted font above. Trailing blanks
// (of a 16-character name) may fall outside the room.
std::optional<QFont> wholeTextFont(const QFont& font, QString text, int room);

// Keeps a one-line field's whole text in sight wherever its cursor stands:
// a text wider than the field takes the fitted font of its font at this
// call, which every other text keeps.
void keepTextWhole(QLineEdit* field);

// Gives the widget the design's point size, or a smaller one where this
// system's font runs wider than the room the design gives the texts.
void fitFont(QWidget* widget, const QStringList& texts, int room, int pointSize);

}  // namespace ShellText
