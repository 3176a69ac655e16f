/*
 * Checks the AppResources picture accessors. Each accessor returns a reference to a QPixmap that
 * is drawn on the first call and kept until releaseAll(), and drawCount() counts the draws.
 * everyPicture lists every accessor with its expected size and treatment: Plain, WhiteTransparent
 * (white made see-through), Masked (transparency taken from a companion mask) or MaskPicture (the
 * black-and-white mask itself). The fixture releases everything before and after each test, so
 * draw counts always start from an empty cache. The tests check sizes and that pictures are not
 * blank, the caching, agreement between pictures and masks, the knob film's frames, see-through
 * areas of white keys, that state pairs differ, that key-strip highlights match the strip,
 * releasing, and the cursor.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <string>
#include <vector>

#include "base/resources/pictures.h"

namespace {

using Accessor = const QPixmap& (*)();
using namespace AppResources;

enum Treatment { Plain, WhiteTransparent, Masked, MaskPicture };

struct PictureCase {
  std::string name;
  Accessor get;
  int width;
  int height;
  Treatment treatment;
};

// The table is a function-local static, so it is built once and shared by every test.
const std::vector<PictureCase>& everyPicture() {
  static const std::vector<PictureCase> cases{
      {"Arrowleft", Arrowleft, 28, 28, WhiteTransparent},
      {"ArrowRedLeft", ArrowRedLeft, 24, 10, WhiteTransparent},
      {"Arrowright", Arrowright, 28, 28, WhiteTransparent},
      {"RoundT", RoundT, 17, 18, Masked},
      {"RoundTMask", RoundTMask, 17, 18, MaskPicture},
      {"bbbutdn", bbbutdn, 60, 18, Plain},
      {"keyGB", keyGB, 10, 48, Plain},
      {"keyGC", keyGC, 10, 48, Plain},
      {"keyGD", keyGD, 10, 48, Plain},
      {"keyGS", keyGS, 7, 29, Plain},
      {"p08spl", p08spl, 550, 263, Masked},
      {"p08splmask", p08splmask, 550, 263, MaskPicture},
      {"MoLCD", MoLCD, 164, 43, Plain},
      {"MobackSnd", MobackSnd, 1150, 700, Plain},
      {"MobackSeq", MobackSeq, 1150, 700, Plain},
      {"EnvBk", EnvBk, 200, 58, Plain},
      {"SeqLed", SeqLed, 16, 9, Plain},
      {"silverBack", silverBack, 1024, 200, Plain},
      {"IledR01", IledR01, 20, 11, Plain},
      {"IledR11", IledR11, 20, 11, Plain},
      {"IledR21", IledR21, 20, 11, Plain},
      {"IledY01", IledY01, 20, 11, Plain},
      {"IledY11", IledY11, 20, 11, Plain},
      {"IledY21", IledY21, 20, 11, Plain},
      {"bbbut", bbbut, 60, 18, Plain},
      {"littlbut", littlbut, 27, 13, Plain},
      {"KnobArrayMOmask", KnobArrayMOmask, 2964, 59, MaskPicture},
      {"KnobArrayMO", KnobArrayMO, 2964, 59, Masked},
      {"LabelBoxL", LabelBoxL, 200, 18, Plain},
      {"LabelBoxR", LabelBoxR, 14, 18, Plain},
      {"SliderVBlue", SliderVBlue, 19, 90, Plain},
      {"ThumbBlue", ThumbBlue, 11, 20, Plain},
      {"OctaveLG127", OctaveLG127, 676, 48, Plain},
      {"SendPh_up", SendPh_up, 50, 14, Plain},
      {"key_Cd", key_Cd, 18, 96, WhiteTransparent},
      {"key_Cu", key_Cu, 18, 96, WhiteTransparent},
      {"key_Dd", key_Dd, 18, 96, WhiteTransparent},
      {"key_Du", key_Du, 18, 96, WhiteTransparent},
      {"key_Ed", key_Ed, 18, 96, WhiteTransparent},
      {"key_Eu", key_Eu, 18, 96, WhiteTransparent},
      {"key_Fd", key_Fd, 18, 96, WhiteTransparent},
      {"key_Fu", key_Fu, 18, 96, WhiteTransparent},
      {"key_Gd", key_Gd, 18, 96, WhiteTransparent},
      {"key_Gu", key_Gu, 18, 96, WhiteTransparent},
      {"key_Ad", key_Ad, 18, 96, WhiteTransparent},
      {"key_Au", key_Au, 18, 96, WhiteTransparent},
      {"key_Bd", key_Bd, 18, 96, WhiteTransparent},
      {"key_Bu", key_Bu, 18, 96, WhiteTransparent},
      {"key_Sd", key_Sd, 11, 63, WhiteTransparent},
      {"key_Su", key_Su, 11, 63, WhiteTransparent},
  };
  return cases;
}

// Converting to ARGB32 gives pixel() a fixed format with alpha, whatever format the pixmap uses
// internally.
QImage argb(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }

// Colours of the pixels that are drawn at all.
QSet<QRgb> opaqueColours(const QImage& img) {
  // Only fully opaque pixels are counted, so partly transparent edges add no colours.
  QSet<QRgb> colours;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) == 255) colours.insert(img.pixel(x, y));
  return colours;
}

// Converts the whole pixmap on every call, which suits checking a single point.
bool transparentAt(const QPixmap& p, int x, int y) { return qAlpha(argb(p).pixel(x, y)) == 0; }

class PictureTest : public testing::Test {
 protected:
  void SetUp() override { releaseAll(); }
  void TearDown() override { releaseAll(); }
};

TEST_F(PictureTest, EveryPictureHasItsSizeAndIsDrawn) {
  for (const PictureCase& c : everyPicture()) {
    SCOPED_TRACE(c.name);
    const QPixmap& pic = c.get();
    ASSERT_FALSE(pic.isNull());
    EXPECT_EQ(pic.width(), c.width);
    EXPECT_EQ(pic.height(), c.height);
    const QSet<QRgb> colours = opaqueColours(argb(pic));
    if (c.treatment == MaskPicture) {
      // A mask is black where the picture shows and white where it is hidden.
      EXPECT_TRUE(colours.contains(qRgb(0, 0, 0)));
      EXPECT_TRUE(colours.contains(qRgb(255, 255, 255)));
    } else {
      // Six distinct opaque colours is the bar for a picture that is actually drawn rather than
      // blank or a flat fill.
      EXPECT_GE(colours.size(), 6) << "looks blank";
    }
  }
}

TEST_F(PictureTest, EachAccessorDrawsOnceAndReturnsTheSameObject) {
  for (const PictureCase& c : everyPicture()) {
    SCOPED_TRACE(c.name);
    // Releasing before each case forces the accessor to draw again, so the difference from before
    // shows exactly how many draws one call costs.
    releaseAll();
    const int before = drawCount();
    const QPixmap* first = &c.get();
    const QPixmap* second = &c.get();
    EXPECT_EQ(first, second);
    // An equal cacheKey shows that the second call returned the same pixel data without drawing it
    // again.
    EXPECT_EQ(first->cacheKey(), second->cacheKey());
    // A masked picture also draws its mask, once.
    EXPECT_EQ(drawCount() - before, c.treatment == Masked ? 2 : 1);
  }
}

TEST_F(PictureTest, KnobArrayMOLoadsItsMaskAndShares) {
  const int before = drawCount();
  // Drawing the film also draws its mask, so one call costs two draws.
  const QImage film = argb(KnobArrayMO());
  EXPECT_EQ(drawCount() - before, 2);
  const QPixmap* mask = &KnobArrayMOmask();
  EXPECT_EQ(drawCount() - before, 2) << "the mask was drawn again";
  EXPECT_EQ(mask, &KnobArrayMOmask());
  // The film shows exactly where its mask is black.
  const QImage m = mask->toImage().convertToFormat(QImage::Format_RGB32);
  int shown = 0;
  for (int y = 0; y < film.height(); ++y)
    for (int x = 0; x < film.width(); ++x) {
      // A mask pixel with a grey level below 128 counts as black, and the film must be
      // non-transparent at exactly those pixels.
      const bool black = qGray(m.pixel(x, y)) < 128;
      ASSERT_EQ(qAlpha(film.pixel(x, y)) != 0, black) << x << "," << y;
      shown += black;
    }
  // The film is 2964 pixels wide, which is 57 frames of 52 pixels. At least 1500 shown pixels per
  // frame gives 57 * 1500 = 85500.
  EXPECT_GT(shown, 57 * 1500) << "each frame shows a whole knob";
}

// Frame n of the film: 51 x 51 from (52 n, 8).
QImage frame(const QImage& film, int n) { return film.copy(52 * n, 8, 51, 51); }

int amberPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = QColor::fromRgba(img.pixel(x, y));
      // A pixel counts as amber when it is opaque with red above 180, green between 110 and 190,
      // and blue below 110.
      if (c.alpha() == 255 && c.red() > 180 && c.green() > 110 && c.green() < 190 && c.blue() < 110) ++n;
    }
  return n;
}

TEST_F(PictureTest, KnobFilmTurnsFromFirstToLastFrame) {
  const QImage film = argb(KnobArrayMO());
  // The first frame, the middle frame (28) and the last reachable frame (55) must all differ.
  EXPECT_NE(frame(film, 0), frame(film, 55));
  EXPECT_NE(frame(film, 0), frame(film, 28));
  EXPECT_NE(frame(film, 28), frame(film, 55));
  // A value reaches frame 55 at most; the spare last frame shows the same turn.
  EXPECT_EQ(frame(film, 55), frame(film, 56));
  // The lit part of the scale grows steadily from the first frame to the last.
  const std::vector<int> frames{0, 7, 14, 21, 28, 35, 42, 49, 55};
  // Starting at -1 lets frame 0 pass even when it has no amber pixels at all.
  int previous = -1;
  for (int n : frames) {
    const int lit = amberPixels(frame(film, n));
    EXPECT_GT(lit, previous) << "frame " << n;
    previous = lit;
  }
}

TEST_F(PictureTest, MaskedPicturesHideWhereTheirMaskIsWhite) {
  struct Case {
    std::string name;
    Accessor picture;
    Accessor mask;
  };
  const std::vector<Case> cases{{"RoundT", RoundT, RoundTMask},
                                {"p08spl", p08spl, p08splmask},
                                {"KnobArrayMO", KnobArrayMO, KnobArrayMOmask}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage pic = argb(c.picture());
    const QImage mask = c.mask().toImage().convertToFormat(QImage::Format_RGB32);
    int hidden = 0, shown = 0;
    for (int y = 0; y < pic.height(); ++y)
      for (int x = 0; x < pic.width(); ++x) {
        // Where the mask is light (grey 128 or more), the picture must be fully transparent. Where
        // it is dark, only opaque pixels count as shown.
        if (qGray(mask.pixel(x, y)) >= 128) {
          ASSERT_EQ(qAlpha(pic.pixel(x, y)), 0) << x << "," << y;
          ++hidden;
        } else if (qAlpha(pic.pixel(x, y)) == 255) {
          ++shown;
        }
      }
    EXPECT_GT(hidden, 0);
    // There must be more shown pixels than hidden ones.
    EXPECT_GT(shown, hidden) << "most of the picture shows";
    EXPECT_TRUE(transparentAt(c.picture(), 0, 0)) << "a corner lies outside the shape";
  }
}

TEST_F(PictureTest, WhiteTransparentPicturesDrawNoWhite) {
  for (const PictureCase& c : everyPicture()) {
    // p08spl is Masked, but it is checked here as well.
    if (c.treatment != WhiteTransparent && c.name != "p08spl") continue;
    SCOPED_TRACE(c.name);
    const QImage img = argb(c.get());
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        ASSERT_NE(img.pixel(x, y), qRgba(255, 255, 255, 255)) << x << "," << y;
  }
}

// A white key leaves see-through room where the black keys lie over it: the
// keyboard draws keys left to right, so without it a white key would cover
// the black key drawn just before it.
TEST_F(PictureTest, WhiteKeysAreSeeThroughUnderTheBlackKeys) {
  struct Case {
    std::string name;
    Accessor key;
    int x, y;
    bool transparent;
  };
  // Each case gives a point in the key picture and whether it must be see-through. For example,
  // the E key is clear at y 62 under the D# and solid at y 63, which fixes the lower edge of the
  // room left for the black key.
  const std::vector<Case> cases{
      {"C right of C#", key_Cu, 14, 10, true},  {"C body", key_Cu, 5, 10, false},
      {"C front", key_Cd, 14, 80, false},       {"D under C#", key_Du, 2, 10, true},
      {"D middle", key_Du, 8, 10, false},       {"D under D#", key_Dd, 15, 10, true},
      {"E under D#", key_Eu, 5, 62, true},      {"E below D#", key_Eu, 5, 63, false},
      {"F under F#", key_Fd, 12, 30, true},     {"G under G#", key_Gu, 13, 30, true},
      {"A under G#", key_Au, 4, 30, true},      {"A middle", key_Au, 8, 30, false},
      {"B under A#", key_Bd, 6, 30, true},      {"B right", key_Bu, 12, 30, false},
      {"black key", key_Su, 5, 30, false},      {"black pressed", key_Sd, 5, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(transparentAt(c.key(), c.x, c.y), c.transparent);
  }
}

TEST_F(PictureTest, StatesOfOneThingLookDifferent) {
  struct Case {
    std::string name;
    Accessor a, b;
  };
  const std::vector<Case> cases{
      {"red off/lit", IledR01, IledR11},      {"red lit/held", IledR11, IledR21},
      {"red off/held", IledR01, IledR21},     {"yellow off/lit", IledY01, IledY11},
      {"yellow lit/held", IledY11, IledY21},  {"yellow off/held", IledY01, IledY21},
      {"red/yellow lit", IledR11, IledY11},   {"button up/down", bbbut, bbbutdn},
      {"C", key_Cu, key_Cd},                  {"D", key_Du, key_Dd},
      {"E", key_Eu, key_Ed},                  {"F", key_Fu, key_Fd},
      {"G", key_Gu, key_Gd},                  {"A", key_Au, key_Ad},
      {"B", key_Bu, key_Bd},                  {"black", key_Su, key_Sd},
      {"program/sequencer", MobackSnd, MobackSeq},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the whole images, so even a single differing pixel is enough.
    EXPECT_NE(argb(c.a()), argb(c.b()));
  }
}

// The key strip's highlight pictures are drawn over the strip at the key's
// place without a mask, so where they overlap a neighbour they must repeat the
// strip exactly, while the pressed key itself changes.
TEST_F(PictureTest, StripHighlightsFitTheStrip) {
  struct Case {
    std::string name;
    Accessor highlight;
    int x;               // where the strip draws it
    QRect neighbour;     // part of a neighbouring key, in the highlight
    QPoint pressedPart;  // a point on the pressed key, in the highlight
  };
  const std::vector<Case> cases{
      {"C", keyGC, 0, QRect(7, 0, 3, 28), QPoint(3, 40)},
      {"F", keyGC, 27, QRect(7, 0, 3, 28), QPoint(3, 40)},
      {"D", keyGD, 9, QRect(0, 0, 3, 28), QPoint(5, 40)},
      {"A", keyGD, 45, QRect(7, 0, 3, 28), QPoint(5, 40)},
      {"E", keyGB, 18, QRect(0, 0, 3, 28), QPoint(6, 40)},
      {"B", keyGB, 54, QRect(0, 0, 3, 28), QPoint(6, 40)},
      {"F#", keyGS, 33, QRect(), QPoint(3, 10)},
  };
  // OctaveLG127 is the strip that the highlights are drawn over.
  const QImage strip = argb(OctaveLG127());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage hl = argb(c.highlight());
    // F# has a null rectangle, so only its pressed point is checked and no neighbour comparison is
    // made.
    if (!c.neighbour.isNull()) {
      // For example, C is drawn at x 0, so its columns 7 to 9 and rows 0 to 27 must match the same
      // strip area. F is drawn at x 27, so the same highlight area is compared with strip columns
      // 34 to 36.
      EXPECT_EQ(hl.copy(c.neighbour), strip.copy(c.neighbour.translated(c.x, 0)));
    }
    const QPoint onStrip = c.pressedPart + QPoint(c.x, 0);
    EXPECT_NE(hl.pixel(c.pressedPart), strip.pixel(onStrip));
  }
}

TEST_F(PictureTest, ReleaseAllDropsAndTheNextCallDrawsAfresh) {
  // After the release, the next call must build a new pixmap with a different cache key. Since
  // EnvBk is Plain, this costs exactly one draw.
  const qint64 key = EnvBk().cacheKey();
  const int before = drawCount();
  releaseAll();
  EXPECT_NE(EnvBk().cacheKey(), key);
  EXPECT_EQ(drawCount() - before, 1);
}

TEST_F(PictureTest, CursorIsTheCrossPointer) {
  EXPECT_EQ(MousePointer_Cross().shape(), Qt::CrossCursor);
  // The cursor accessor also returns the same object on every call.
  EXPECT_EQ(&MousePointer_Cross(), &MousePointer_Cross());
}

}  // namespace
