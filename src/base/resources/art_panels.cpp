#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cstdint>

#include "base/resources/picture_art.h"

namespace AppResources::Art {

namespace {

constexpr int kPanelW = 1150, kPanelH = 700;

// The dark surface between the sections, with a faint fixed grain.
void paintChassis(QPainter& p) {
  QLinearGradient g(0, 0, 0, kPanelH);
  g.setColorAt(0, QColor(0x25, 0x28, 0x2D));
  g.setColorAt(1, QColor(0x15, 0x17, 0x1A));
  p.fillRect(0, 0, kPanelW, kPanelH, g);
  std::uint32_t seed = 0x9E3779B9u;
  for (int i = 0; i < 9000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int x = int((seed >> 8) % kPanelW);
    seed = seed * 1664525u + 1013904223u;
    const int y = int((seed >> 8) % kPanelH);
    p.setPen((seed >> 4) & 1 ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 28));
    p.drawPoint(x, y);
  }
}

// A section: a flat face in the controls' own colour (so the controls sit in
// it seamlessly), a shadow, a bevelled edge and an amber mark where the panel
// writes the section's title.
void paintSection(QPainter& p, const QRect& r, bool titleMark = true) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawRoundedRect(QRectF(r).translated(2, 2), 6, 6);
  p.setBrush(QColor(0x11, 0x12, 0x15));
  p.drawRoundedRect(QRectF(r).adjusted(-1, -1, 1, 1), 6, 6);
  p.setBrush(kPanel);
  p.drawRoundedRect(QRectF(r), 5, 5);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0x52, 0x57, 0x5F));
  p.drawLine(r.left() + 5, r.top(), r.right() - 5, r.top());
  p.setPen(QColor(0x48, 0x4D, 0x54));
  p.drawLine(r.left(), r.top() + 5, r.left(), r.bottom() - 5);
  p.setPen(QColor(0x29, 0x2C, 0x30));
  p.drawLine(r.left() + 5, r.bottom(), r.right() - 5, r.bottom());
  p.drawLine(r.right(), r.top() + 5, r.right(), r.bottom() - 5);
  if (titleMark) p.fillRect(r.left() + 2, r.top() + 7, 3, 11, kAmber);
  p.restore();
}

void paintGrooveV(QPainter& p, int x, int top, int bottom) {
  p.setPen(QColor(0x24, 0x27, 0x2B));
  p.drawLine(x, top, x, bottom);
  p.setPen(QColor(0x47, 0x4C, 0x53));
  p.drawLine(x + 1, top, x + 1, bottom);
}

void paintGrooveH(QPainter& p, int y, int left, int right) {
  p.setPen(QColor(0x24, 0x27, 0x2B));
  p.drawLine(left, y, right, y);
  p.setPen(QColor(0x47, 0x4C, 0x53));
  p.drawLine(left, y + 1, right, y + 1);
}

// A recess for a display that another control draws into.
void paintRecess(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x4E, 0x53, 0x5A));
  p.drawRoundedRect(QRectF(r).adjusted(0, 0, 1, 1), 3, 3);
  p.setBrush(QColor(0x0B, 0x0C, 0x0E));
  p.drawRoundedRect(QRectF(r), 3, 3);
  p.restore();
}

void spacedText(QPainter& p, QPointF at, const QString& text, const QFont& font, const QColor& colour,
                double spacing) {
  QFont f = font;
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(at, text);
}

const QColor kCaption{0x8C, 0x93, 0x9C};
const QColor kFaint{0x70, 0x77, 0x80};

}  // namespace

QImage programBackground() {
  QImage img = canvas(kPanelW, kPanelH, Qt::black);
  QPainter p(&img);
  paintChassis(p);

  // The panel's sections, where its controls and titles are placed.
  const std::array<QRect, 9> titled{{{13, 1, 652, 156},
                                     {13, 164, 564, 156},
                                     {13, 327, 564, 156},
                                     {13, 490, 564, 156},
                                     {587, 164, 202, 319},
                                     {587, 490, 551, 156},
                                     {798, 164, 202, 319},
                                     {1008, 164, 130, 142},
                                     {1008, 317, 130, 166}}};
  for (const QRect& r : titled) paintSection(p, r);
  paintSection(p, QRect(670, 1, 467, 156), false);

  // Recesses behind the three envelope graphs' display areas.
  for (int top : {175, 338, 501}) paintRecess(p, QRect(356, top + 8, 204, 62));
  // The four LFOs side by side, the four modulation slots one above another.
  for (int x : {723, 861, 999}) paintGrooveV(p, x, 500, 640);
  for (int y : {258, 333, 407}) paintGrooveH(p, y, 596, 780);

  // The program section: the instrument's name above the display.
  p.setRenderHint(QPainter::TextAntialiasing);
  spacedText(p, QPointF(688, 44), QStringLiteral("DORUZ"), sans(30, true), QColor(0xD6, 0xDA, 0xE0), 5);
  p.fillRect(690, 51, 150, 2, kAmber);
  spacedText(p, QPointF(697, 63), QStringLiteral("PROGRAM"), sans(9, true), kCaption, 1.5);
  spacedText(p, QPointF(697, 128), QStringLiteral("CORVANTA"), sans(10, true), kCaption, 3);
  spacedText(p, QPointF(697, 144), QStringLiteral("program editor and librarian"), sans(9), kFaint, 0.5);

  // Along the foot of the panel.
  p.setFont(sans(10));
  p.setPen(kFaint);
  p.drawText(QPointF(16, 662), QStringLiteral("Right-click a section to open it in a window of its own"));
  spacedText(p, QPointF(1020, 662), QStringLiteral("CORVANTA"), sans(10, true), kCaption, 3);
  return img;
}

QImage sequencerBackground() {
  QImage img = canvas(kPanelW, kPanelH, Qt::black);
  QPainter p(&img);
  paintChassis(p);

  for (int t = 0; t < 4; ++t) {
    const int top = 2 + 165 * t;
    paintSection(p, QRect(8, top + 1, 592, 161));
    // The step area: dark, with the beats of each bar marked between the steps.
    p.fillRect(137, top + 2, 459, 160, QColor(0x0B, 0x18, 0x24));
    for (int beat = 1; beat < 4; ++beat) {
      const int x = 142 + 28 * 4 * beat - 1;
      p.fillRect(x, top + 2, 1, 160, QColor(0x3E, 0x62, 0x80));
    }
  }

  paintSection(p, QRect(605, 3, 200, 160));
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(sans(12, true));
  p.setPen(QColor(0xF4, 0xF4, 0xF4));
  p.drawText(QPointF(613, 20), QStringLiteral("CLOCK"));

  paintSection(p, QRect(812, 3, 326, 160), false);
  spacedText(p, QPointF(832, 62), QStringLiteral("DORUZ"), sans(36, true), QColor(0xD6, 0xDA, 0xE0), 6);
  p.fillRect(834, 72, 180, 2, kAmber);
  spacedText(p, QPointF(834, 96), QStringLiteral("STEP SEQUENCER"), sans(11, true), kCaption, 3);
  spacedText(p, QPointF(834, 116), QStringLiteral("4 tracks  \u00D7  16 steps"), sans(11), kFaint, 0.5);

  const QRect& box = kSequencerHintsBox;
  paintSection(p, box);
  p.setFont(sans(12, true));
  p.setPen(QColor(0xF4, 0xF4, 0xF4));
  p.drawText(QPointF(box.left() + 8, box.top() + 17), QStringLiteral("HOW TO"));
  p.setFont(sans(kSequencerHintSize));
  for (std::size_t i = 0; i < kSequencerHints.size(); ++i) {
    const double baseline = box.top() + 44 + 22 * int(i);
    p.setPen(kAmber);
    p.drawText(QPointF(box.left() + 13, baseline), QStringLiteral("\u2022"));
    p.setPen(QColor(0xB4, 0xBA, 0xC2));
    p.drawText(QPointF(box.left() + kSequencerHintLeft, baseline), QString::fromLatin1(kSequencerHints[i]));
  }

  // An engraved mark on the open chassis, between the thumbnail and the hints.
  spacedText(p, QPointF(700, 482), QStringLiteral("CORVANTA"), sans(48, true), QColor(0x2C, 0x30, 0x35), 10);
  spacedText(p, QPointF(699, 481), QStringLiteral("CORVANTA"), sans(48, true), QColor(0x1A, 0x1C, 0x20), 10);
  return img;
}

QImage splash() {
  constexpr int w = 550, h = 263;
  QImage img = canvas(w, h, QColor(0x10, 0x16, 0x26));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  QLinearGradient back(0, 0, w, h);
  back.setColorAt(0, QColor(0x1C, 0x2A, 0x48));
  back.setColorAt(0.55, QColor(0x12, 0x18, 0x2A));
  back.setColorAt(1, QColor(0x0C, 0x0D, 0x12));
  p.fillRect(0, 0, w, h, back);
  // A soft warm light behind the knob.
  QRadialGradient warm(QPointF(100, 112), 120);
  warm.setColorAt(0, QColor(0xE3, 0xA2, 0x3B, 70));
  warm.setColorAt(1, QColor(0xE3, 0xA2, 0x3B, 0));
  p.fillRect(0, 0, w, h, warm);

  // The instrument's knob, turned up, and a row of lights under it.
  paintKnob(p, QPointF(100, 108), 50, 0.72);
  const std::array<QColor, 4> lights{QColor(0xFF, 0x3B, 0x30), QColor(0xFF, 0xC6, 0x29),
                                      QColor(0xFF, 0x3B, 0x30), QColor(0xFF, 0xC6, 0x29)};
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const QImage l = led(lights[i], i == 1 ? 0 : 1);
    p.drawImage(QRectF(46 + 28.0 * i, 186, 24, 13), l);
  }

  // The name in warm metal.
  QPainterPath name;
  QFont title = sans(54, true);
  title.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  name.addText(QPointF(196, 84), title, QStringLiteral("Corvanta"));
  QLinearGradient metal(0, 36, 0, 86);
  metal.setColorAt(0, QColor(0xFF, 0xE6, 0xB0));
  metal.setColorAt(0.5, QColor(0xF0, 0xB4, 0x52));
  metal.setColorAt(1, QColor(0xB8, 0x72, 0x1C));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 120));
  p.drawPath(name.translated(2, 3));
  p.setBrush(metal);
  p.drawPath(name);

  // The line must end inside the picture whatever font the system gives us.
  const QString tagline = QStringLiteral("Editor and librarian for the Doruz analogue synthesizer");
  int size = 13;
  while (size > 8 && QFontMetrics(sans(size)).horizontalAdvance(tagline) > w - 199 - 16) --size;
  p.setFont(sans(size));
  p.setPen(QColor(0xC8, 0xD2, 0xE2));
  p.drawText(QPointF(199, 110), tagline);
  p.fillRect(199, 120, 330, 1, QColor(0xE3, 0xA2, 0x3B, 160));

  p.setFont(sans(14, true));
  p.setPen(QColor(0xEE, 0xF0, 0xF4));
  p.drawText(QPointF(199, 146), QStringLiteral("Doruz Desktop"));
  p.drawText(QPointF(199, 168), QStringLiteral("Doruz Keyboard"));

  // The plate the start window writes its version line on, in dark blue.
  p.setPen(QPen(QColor(0x8E, 0x9C, 0xB4), 1));
  QLinearGradient plate(0, 128, 0, 152);
  plate.setColorAt(0, QColor(0xEE, 0xF1, 0xF6));
  plate.setColorAt(1, QColor(0xCC, 0xD4, 0xE0));
  p.setBrush(plate);
  p.drawRoundedRect(QRectF(354.5, 128.5, 180, 23), 4, 4);

  // A short keyboard along the foot.
  const int kx = 199, ky = 184, keyW = 11, keyH = 36;
  QLinearGradient ivory(0, ky, 0, ky + keyH);
  ivory.setColorAt(0, QColor(0xEE, 0xEE, 0xE8));
  ivory.setColorAt(1, QColor(0xC8, 0xC8, 0xC0));
  p.setPen(QPen(QColor(0x30, 0x34, 0x3C), 1));
  p.setBrush(ivory);
  for (int i = 0; i < 30; ++i) {
    p.drawRect(QRectF(kx + keyW * i + 0.5, ky + 0.5, keyW - 1, keyH));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x16, 0x17, 0x1A));
  for (int i = 0; i < 29; ++i) {
    const int inOctave = i % 7;  // C D E F G A B: black keys follow C, D, F, G and A
    if (inOctave == 2 || inOctave == 6) continue;
    p.drawRect(QRectF(kx + keyW * (i + 1) - 3.5, ky, 7, 22));
  }
  p.fillRect(kx, ky - 2, keyW * 30 + 1, 2, QColor(0x0A, 0x0B, 0x0E));

  // A thin frame along the shaped edge.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x4A, 0x58, 0x74), 1.5));
  p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 22, 22);
  return img;
}

QImage splashMask() {
  QImage img = canvas(550, 263, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRoundedRect(QRectF(0, 0, 550, 263), 23, 23);
  return img;
}

}  // namespace AppResources::Art
