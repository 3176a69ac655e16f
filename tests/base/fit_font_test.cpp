#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "base/fit_font.h"

namespace {

QFont pixels(int size) {
  QFont f;
  f.setPixelSize(size);
  return f;
}

QFont points(int size) {
  QFont f;
  f.setPointSize(size);
  return f;
}

TEST(FittedFont, TextsFitTheirRoomAtTheLargestSizeThatHolds) {
  struct Case {
    const char* what;
    QFont font;
    QString text;
    int room;
  };
  const Case cases[] = {
      {"an ordinary name in pixels", pixels(11), "Sweeping Strings", 107},
      {"an ordinary name in points", points(10), "Sweeping Strings", 150},
      {"wide letters, smaller in pixels", pixels(11), "WWWWWWWWWWWWWWWW", 150},
      {"wide letters, smaller in points", points(10), "WWWWWWWWWWWWWWWW", 140},
      {"wide letters in a name column", pixels(11), "WWWWWWWWWWWWWWWW", 107},
      {"two wide names and a slot label", pixels(11), "WWWWWWWWWWWWWWWW to -> A001  WWWWWWWWWWWWWWWW", 320},
      {"wide letters in points, narrow room", points(10), "@@@@@@@@@@@@@@@@", 100},
  };
  for (const Case& c : cases) {
    const QFont fitted = ShellText::fittedFont(c.font, {c.text}, c.room);
    const int width = QFontMetrics(fitted).horizontalAdvance(c.text);
    EXPECT_LE(width, c.room) << c.what;
    if (QFontMetrics(c.font).horizontalAdvance(c.text) <= c.room) {
      EXPECT_EQ(fitted, c.font) << c.what << ": a text that fits keeps its font";
      continue;
    }
    const bool inPixels = c.font.pixelSize() > 0;
    const int size = inPixels ? fitted.pixelSize() : fitted.pointSize();
    // never below the smallest readable size, in the font's own unit
    EXPECT_GE(size, inPixels ? 9 : 7) << c.what;
    // and not smaller than needed: first one size larger runs over, then,
    // at the smallest size, letters a little wider
    QFont wider = fitted;
    if (fitted.stretch() == c.font.stretch()) {
      if (inPixels)
        wider.setPixelSize(size + 1);
      else
        wider.setPointSize(size + 1);
    } else {
      EXPECT_EQ(size, inPixels ? 9 : 7) << c.what << ": narrowed only at the smallest size";
      EXPECT_GE(fitted.stretch(), 50) << c.what;
      wider.setStretch(fitted.stretch() + 1);
    }
    EXPECT_GT(QFontMetrics(wider).horizontalAdvance(c.text), c.room) << c.what;
  }
}

TEST(FittedFont, TheWidestOfSeveralTextsDecides) {
  const QStringList rows{"A001  Parent A001", "A002  WWWWWWWWWWWWWWWW", "A003  x"};
  const QFont fitted = ShellText::fittedFont(pixels(12), rows, 150);
  const QFontMetrics metrics(fitted);
  for (const QString& row : rows) EXPECT_LE(metrics.horizontalAdvance(row), 150) << row.toStdString();
  EXPECT_LT(fitted.pixelSize(), 12);
}

// A text drawn at a scale (a panel at 50 %) starts below the usual least size;
// with its own least size it still shrinks before its letters narrow.
TEST(FittedFont, AScaledTextShrinksDownToTheLeastSizeItNames) {
  const QString name = "WWWWWWWWWWWWWWWW";
  const QFont fitted = ShellText::fittedFont(pixels(9), {name}, 74, 4);
  EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(name), 74);
  EXPECT_LT(fitted.pixelSize(), 9);
  EXPECT_GE(fitted.pixelSize(), 4);
  QFont larger = fitted;
  larger.setPixelSize(fitted.pixelSize() + 1);
  EXPECT_GT(QFontMetrics(larger).horizontalAdvance(name), 74) << "not smaller than needed";
}

}  // namespace
