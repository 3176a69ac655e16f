#include <QLinearGradient>
#include <QPainter>
#include <array>

#include "base/resources/picture_art.h"

namespace AppResources::Art {

namespace {

// On-screen keyboard geometry: a 126-pixel octave, white keys 18 apart.
constexpr std::array<int, 12> kOffset{0, 11, 18, 32, 36, 54, 65, 72, 84, 90, 104, 108};
constexpr bool isBlack(int s) { return s == 1 || s == 3 || s == 6 || s == 8 || s == 10; }

QLinearGradient vertical(double top, double bottom, const QColor& a, const QColor& b) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

QImage whiteKey(int semitone, bool pressed) {
  const int w = kWhiteKeyWidth, h = kWhiteKeyHeight;
  QImage img = canvas(w, h, Qt::white);
  QPainter p(&img);
  const QColor top = pressed ? QColor(0xEE, 0xC6, 0x84) : QColor(0xF4, 0xF4, 0xEE);
  const QColor bottom = pressed ? QColor(0xD6, 0x98, 0x3E) : QColor(0xDC, 0xDC, 0xD4);
  p.fillRect(0, 0, w - 1, h, vertical(0, h, top, bottom));
  // A pressed key sinks: shadow at its top, a shorter front lip.
  if (pressed) {
    p.fillRect(0, 0, w - 1, 5, vertical(0, 5, QColor(0x8A, 0x60, 0x22), QColor(0xE6, 0xB8, 0x70)));
    p.fillRect(0, h - 2, w - 1, 2, QColor(0xB0, 0x78, 0x2C));
  } else {
    p.fillRect(0, h - 5, w - 1, 5, vertical(h - 5, h, QColor(0xD0, 0xD0, 0xC8), QColor(0xA8, 0xA8, 0xA0)));
  }
  p.setPen(QColor(0x62, 0x62, 0x5E));
  p.drawLine(w - 1, 0, w - 1, h - 1);  // the gap to the next white key
  p.setPen(pressed ? QColor(0xF6, 0xDA, 0xA8) : kNearWhite);
  p.drawLine(0, 5, 0, h - 6);

  // Where a black key covers this one, leave pure white: it is see-through,
  // so the black key drawn before or after stays visible.
  const int left = kOffset[semitone];
  for (int s = 0; s < 12; ++s) {
    if (!isBlack(s)) continue;
    for (int octave : {-1, 0, 1}) {
      const int from = std::max(kOffset[s] + 126 * octave, left);
      const int to = std::min(kOffset[s] + 126 * octave + kBlackKeyWidth - 1, left + w - 1);
      if (from <= to) p.fillRect(from - left, 0, to - from + 1, kBlackKeyHeight, Qt::white);
    }
  }
  return img;
}

QImage blackKey(bool pressed) {
  const int w = kBlackKeyWidth, h = kBlackKeyHeight;
  QImage img = canvas(w, h, QColor(0x14, 0x14, 0x16));
  QPainter p(&img);
  const int lip = pressed ? 3 : 7;
  const QColor a = pressed ? QColor(0x6A, 0x4A, 0x1C) : QColor(0x3A, 0x3B, 0x40);
  const QColor b = pressed ? QColor(0x3A, 0x26, 0x0C) : QColor(0x16, 0x16, 0x18);
  p.fillRect(1, 0, w - 2, h - lip - 1, vertical(0, h - lip, a, b));
  // The front of the key, lit from above.
  p.fillRect(1, h - lip - 1, w - 2, lip, vertical(h - lip, h, a.lighter(140), b));
  p.setPen(pressed ? QColor(0x9A, 0x70, 0x30) : QColor(0x5C, 0x5E, 0x64));
  p.drawLine(2, 1, 2, h - lip - 3);
  p.setPen(QColor(0x05, 0x05, 0x06));
  p.drawLine(0, 0, 0, h - 1);
  p.drawLine(w - 1, 0, w - 1, h - 1);
  p.drawLine(0, h - 1, w - 1, h - 1);
  return img;
}

// The 128-key strip: a 63-pixel octave, white keys 9 apart, black keys 7 wide.
constexpr int kStripW = 676, kStripH = 48, kStripBlackH = 29, kStripBlackW = 7;
constexpr std::array<int, 12> kStripPos{0, 6, 9, 15, 18, 27, 33, 36, 42, 45, 51, 54};

void paintStrip(QPainter& p, int pressed) {
  p.fillRect(0, 0, kStripW, kStripH, QColor(0x4A, 0x4A, 0x46));
  for (int key = 0; key < 128; ++key) {
    const int s = key % 12;
    if (isBlack(s)) continue;
    const int x = 63 * (key / 12) + kStripPos[s];
    const bool down = key == pressed;
    p.fillRect(x + 1, 0, 8, kStripH - 1,
               down ? vertical(0, kStripH, QColor(0xF2, 0xC8, 0x80), QColor(0xD8, 0x96, 0x38))
                    : vertical(0, kStripH, QColor(0xF2, 0xF2, 0xEC), QColor(0xD6, 0xD6, 0xCE)));
    p.fillRect(x + 1, kStripH - 3, 8, 2, down ? QColor(0xB4, 0x7A, 0x2E) : QColor(0xB4, 0xB4, 0xAC));
    if (s == 0 && !down) {  // mark every C, middle C in amber
      p.fillRect(x + 3, kStripH - 8, 4, 3, key == 60 ? kAmber : QColor(0xA0, 0xA0, 0x98));
    }
  }
  p.setPen(QColor(0x5A, 0x5A, 0x56));
  for (int i = 0; i <= 75; ++i) p.drawLine(9 * i, 0, 9 * i, kStripH - 1);
  for (int key = 0; key < 128; ++key) {
    const int s = key % 12;
    if (!isBlack(s)) continue;
    const int x = 63 * (key / 12) + kStripPos[s];
    const bool down = key == pressed;
    p.fillRect(x, 0, kStripBlackW, kStripBlackH, QColor(0x0A, 0x0A, 0x0C));
    p.fillRect(x + 1, 0, kStripBlackW - 2, kStripBlackH - 1,
               down ? vertical(0, kStripBlackH, QColor(0xC8, 0x86, 0x2C), QColor(0x7A, 0x4C, 0x14))
                    : vertical(0, kStripBlackH, QColor(0x3C, 0x3D, 0x42), QColor(0x18, 0x18, 0x1A)));
  }
}

QImage strip(int pressed) {
  QImage img = canvas(kStripW, kStripH, Qt::black);
  QPainter p(&img);
  paintStrip(p, pressed);
  return img;
}

}  // namespace

QImage pianoKey(int semitone, bool pressed) {
  semitone = ((semitone % 12) + 12) % 12;
  return isBlack(semitone) ? blackKey(pressed) : whiteKey(semitone, pressed);
}

QImage keyStrip() { return strip(-1); }

// A highlight is the strip itself with one key pressed, cut out around that key,
// so the neighbouring black keys it overlaps look exactly as on the strip.
QImage stripHighlight(StripKey shape) {
  switch (shape) {
    case StripKey::CF: return strip(0).copy(0, 0, 10, kStripH);
    case StripKey::DGA: return strip(2).copy(9, 0, 10, kStripH);
    case StripKey::EB: return strip(4).copy(18, 0, 10, kStripH);
    case StripKey::Black: break;
  }
  return strip(1).copy(6, 0, kStripBlackW, kStripBlackH);
}

}  // namespace AppResources::Art
