#pragma once

#include <QStringList>

class QWidget;

namespace ShellText {

// Gives the widget the design's point size, or a smaller one where this
// system's font runs wider than the room the design gives the texts (never
// below 7 points).
void fitFont(QWidget* widget, const QStringList& texts, int room, int pointSize);

}  // namespace ShellText
