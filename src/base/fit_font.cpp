#include "base/fit_font.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <algorithm>

namespace ShellText {

namespace {

constexpr int MinPoints = 7;
constexpr int MinPixels = 9;  // about 7 points on a usual screen
constexpr int MinStretch = 50;

int widest(const QFont& font, const QStringList& texts) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  return widest;
}

// The room a field gives its text before it scrolls: the contents less the
// field's margin of 2 on each side and the cursor's pixel after the text.
int fieldRoom(const QLineEdit& field) {
  QStyleOptionFrame option;
  option.initFrom(&field);
  option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
  option.state |= QStyle::State_Sunken;
  const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
  return contents.marginsRemoved(field.textMargins()).width() - 2 * 2 - 1;
}

// Letters that reach past their advance (a negative bearing) need that much more.
int overhang(const QFont& font) {
  const QFontMetrics metrics(font);
  return std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
}

}  // namespace

QFont fittedFont(QFont font, const QStringList& texts, int room, int smallest) {
  const bool inPixels = font.pixelSize() > 0;
  const int least = smallest > 0 ? smallest : inPixels ? MinPixels : MinPoints;
  for (int size = inPixels ? font.pixelSize() : font.pointSize(); size > least; --size) {
    if (widest(font, texts) <= room) return font;
    if (inPixels)
      font.setPixelSize(size - 1);
    else
      font.setPointSize(size - 1);
  }
  const int width = widest(font, texts);
  if (width <= room || width <= 0) return font;
  // Narrower letters at the smallest size: from the ratio of the widths, the
  // widest that fits (a condensed face is not exactly proportional).
  auto fitsAt = [&font, &texts, room](int stretch) {
    font.setStretch(stretch);
    return widest(font, texts) <= room;
  };
  int stretch = std::clamp(100 * room / width, MinStretch, 99);
  while (stretch < 99 && fitsAt(stretch + 1)) ++stretch;
  while (stretch > MinStretch && !fitsAt(stretch)) --stretch;
  font.setStretch(stretch);
  return font;
}

std::optional<QFont> wholeTextFont(const QFont& font, QString text, int room) {
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  if (room <= 0 || QFontMetrics(font).horizontalAdvance(text) <= room) return std::nullopt;
  return fittedFont(font, {text}, room);
}

void keepTextWhole(QLineEdit* field) {
  const QFont designed = field->font();
  auto fit = [field, designed] {
    const int room = fieldRoom(*field);
    QFont font = fittedFont(designed, {field->text()}, room);
    if (const int more = overhang(font); more > 0) font = fittedFont(designed, {field->text()}, room - more);
    field->setFont(font);
  };
  QObject::connect(field, &QLineEdit::textChanged, field, fit);
  fit();
}

void fitFont(QWidget* widget, const QStringList& texts, int room, int pointSize) {
  QFont font = widget->font();
  font.setPointSize(pointSize);
  widget->setFont(fittedFont(font, texts, room));
}

}  // namespace ShellText
