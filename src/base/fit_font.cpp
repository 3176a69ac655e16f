#include "base/fit_font.h"

#include <QFontMetrics>
#include <QWidget>

namespace ShellText {

void fitFont(QWidget* widget, const QStringList& texts, int room, int pointSize) {
  QFont font = widget->font();
  for (int size = pointSize; size >= 7; --size) {
    font.setPointSize(size);
    const QFontMetrics metrics(font);
    bool fits = true;
    for (const QString& text : texts) fits = fits && metrics.horizontalAdvance(text) <= room;
    if (fits) break;
  }
  widget->setFont(font);
}

}  // namespace ShellText
