/*
 * Paints the editor's control pictures, each into a new image: knobs, a strip of knob frames with
 * its mask, LEDs, value-box pieces, buttons, arrows, wheel and step parts, an envelope grid, an
 * LCD and a brushed-metal tile. Each public picture function makes its own canvas and QPainter, so
 * calls share no state and can come in any order. paintKnob is the one routine that draws through
 * a caller's painter; it saves and restores that painter around its work. The mask images are
 * white with the kept shape filled in black.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <cstdint>

#include "base/resources/picture_art.h"

namespace AppResources::Art {

// Setting a pixel size rather than a point size keeps the text the same size inside the pictures
// whatever the screen's resolution.
QFont sans(int pixelSize, bool bold) {
  QFont f;
  f.setFamilies({QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// The fill is needed because a newly built QImage's pixels are uninitialised. Premultiplied ARGB
// is the format QPainter draws into directly.
QImage canvas(int width, int height, const QColor& fill) {
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  img.fill(fill);
  return img;
}

namespace {

// Both ends share x 0, so colour depends only on y: a at top, b at bottom, clamped beyond them.
QLinearGradient vertical(double top, double bottom, const QColor& a, const QColor& b) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

// Knob angles in Qt's convention (degrees, counter-clockwise from 3 o'clock):
// the minimum sits at 7:30, the maximum at 4:30, 270 degrees clockwise apart.
constexpr double kMinAngle = 225.0;
constexpr double kSweep = 270.0;

}  // namespace

// Value 0..1 maps linearly onto the sweep, so 0.5 points straight up (225 − 135 = 90 degrees). The
// cap has radius r, but the scale ring sits at 1.33 r and its ticks reach about 1.51 r, so the
// caller must leave that much room around c.
void paintKnob(QPainter& p, QPointF c, double r, double value) {
  value = std::clamp(value, 0.0, 1.0);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const double ringR = r * 1.33;
  const double ringW = r * 0.2;
  const QRectF ring(c.x() - ringR, c.y() - ringR, 2 * ringR, 2 * ringR);

  // The scale: a dark track with the value lit in amber from the minimum.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x1A, 0x1C, 0x20), ringW, Qt::SolidLine, Qt::FlatCap));
  // drawArc counts in sixteenths of a degree, and a negative span runs clockwise from the 7:30
  // minimum.
  p.drawArc(ring, int(kMinAngle * 16), int(-kSweep * 16));
  // With the value at 0 only the dark track is drawn; otherwise the lit arc scales the span, so
  // 0.25 lights 67.5 degrees.
  if (value > 0) {
    p.setPen(QPen(kAmber, ringW, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, int(kMinAngle * 16), int(-kSweep * value * 16));
  }
  // End ticks of the scale.
  p.setPen(QPen(QColor(0x8A, 0x90, 0x98), std::max(1.0, r * 0.07)));
  for (double a : {kMinAngle, kMinAngle - kSweep}) {
    const double rad = qDegreesToRadians(a);
    // Screen y grows downwards, so the sine is negated to turn Qt's counter-clockwise angle into a
    // screen direction.
    const QPointF dir(std::cos(rad), -std::sin(rad));
    // Each tick runs from 0.2 to 0.9 ring widths past the ring's centre line, so it crosses the
    // ring's outer half and sticks out beyond it.
    p.drawLine(c + dir * (ringR + ringW * 0.2), c + dir * (ringR + ringW * 0.9));
  }

  // The cap: a soft shadow, a dark body lit from the upper left, a rim.
  QRadialGradient shadow(c + QPointF(0, r * 0.1), r * 1.15);
  shadow.setColorAt(0.8, QColor(0, 0, 0, 120));
  shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(shadow);
  // The shadow disc is shifted 0.1 r down and is dark out to 80 % of its radius, fading to nothing
  // at 1.15 r.
  p.drawEllipse(c + QPointF(0, r * 0.1), r * 1.15, r * 1.15);

  // Moving the gradient's centre up and to the left makes the bright spot fall there, which gives
  // the lighting direction.
  QRadialGradient body(c - QPointF(r * 0.35, r * 0.45), r * 1.5);
  body.setColorAt(0.0, QColor(0x74, 0x7A, 0x83));
  body.setColorAt(0.45, QColor(0x44, 0x49, 0x50));
  body.setColorAt(1.0, QColor(0x22, 0x25, 0x29));
  p.setBrush(body);
  p.setPen(QPen(QColor(0x12, 0x13, 0x16), std::max(1.0, r * 0.06)));
  p.drawEllipse(c, r, r);
  // A machined face a little inside the rim.
  QLinearGradient face(c.x(), c.y() - r, c.x(), c.y() + r);
  face.setColorAt(0, QColor(0x5A, 0x60, 0x68));
  face.setColorAt(1, QColor(0x2C, 0x30, 0x35));
  p.setBrush(face);
  p.setPen(QPen(QColor(0x80, 0x86, 0x8E, 150), std::max(0.8, r * 0.04)));
  p.drawEllipse(c, r * 0.78, r * 0.78);

  // The pointer: kept out of the gap at the bottom where the value is written.
  const double rad = qDegreesToRadians(kMinAngle - kSweep * value);
  const QPointF dir(std::cos(rad), -std::sin(rad));
  p.setPen(QPen(QColor(0x10, 0x10, 0x12, 160), r * 0.2, Qt::SolidLine, Qt::RoundCap));
  // A dark, translucent copy offset by (0.6, 0.8) is drawn first as the pointer's shadow. The
  // light pointer then covers all of it except that offset.
  p.drawLine(c + dir * (r * 0.3) + QPointF(0.6, 0.8), c + dir * (r * 0.88) + QPointF(0.6, 0.8));
  p.setPen(QPen(kNearWhite, r * 0.15, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c + dir * (r * 0.3), c + dir * (r * 0.88));
  p.restore();
}

// Frame n shows the value n / kFilmLastTurn, so frames beyond kFilmLastTurn repeat the full value.
// Each knob is centred in a kFilmFrameSize square, below a kFilmTop band and kFilmPitch apart.
QImage knobFilm() {
  QImage img = canvas(kFilmFrames * kFilmPitch, kFilmTop + kFilmFrameSize, kPanel);
  QPainter p(&img);
  const double half = kFilmFrameSize / 2.0;
  for (int n = 0; n < kFilmFrames; ++n) {
    const double value = double(std::min(n, kFilmLastTurn)) / kFilmLastTurn;
    paintKnob(p, QPointF(n * kFilmPitch + half, kFilmTop + half), 17.0, value);
  }
  return img;
}

// Uses the same layout as knobFilm. A black disc of radius 25 at each frame centre marks the
// pixels to keep.
QImage knobFilmMask() {
  QImage img = canvas(kFilmFrames * kFilmPitch, kFilmTop + kFilmFrameSize, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const double half = kFilmFrameSize / 2.0;
  for (int n = 0; n < kFilmFrames; ++n)
    p.drawEllipse(QPointF(n * kFilmPitch + half, kFilmTop + half), 25.0, 25.0);
  return img;
}

// State 1 is lit, with glow, bright lens, hot centre and strong highlight. State 2 gets a lighter
// bezel and a dimmed lens. Any other state is dark.
QImage led(const QColor& hue, int state) {
  QImage img = canvas(20, 11, kPanel);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (state == 1) {  // the glow spills onto the panel around the bezel
    QRadialGradient glow(QPointF(10, 5.5), 10);
    QColor g = hue;
    g.setAlpha(110);
    glow.setColorAt(0, g);
    g.setAlpha(0);
    glow.setColorAt(1, g);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRect(img.rect());
  }
  // Bezel.
  p.setPen(QPen(QColor(0x0B, 0x0C, 0x0E), 1));
  p.setBrush(state == 2 ? QColor(0x5C, 0x61, 0x68) : QColor(0x17, 0x19, 0x1C));
  p.drawRoundedRect(QRectF(1.5, 1.5, 17, 8), 3, 3);
  // Lens.
  QColor top, bottom;
  // darker and lighter take percentages: darker(330) divides the colour's brightness by 3.3, so an
  // unlit lens keeps only a trace of its hue.
  switch (state) {
    case 1: top = hue.lighter(125); bottom = hue.darker(115); break;
    case 2: top = hue.darker(130); bottom = hue.darker(190); break;
    default: top = hue.darker(330); bottom = hue.darker(520); break;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(vertical(3, 8, top, bottom));
  p.drawRoundedRect(QRectF(3, 3, 14, 5), 2, 2);
  if (state == 1) {  // a hot centre
    QRadialGradient hot(QPointF(10, 5.5), 5);
    QColor c = hue.lighter(120);
    hot.setColorAt(0, c);
    c.setAlpha(0);
    hot.setColorAt(1, c);
    p.setBrush(hot);
    // Drawing the hot centre with the lens's own rounded rect keeps its glow inside the lens.
    p.drawRoundedRect(QRectF(3, 3, 14, 5), 2, 2);
  }
  // Specular highlight, faint when dark.
  p.setBrush(QColor(255, 255, 255, state == 1 ? 110 : 45));
  p.drawRoundedRect(QRectF(4.5, 3.4, 8, 1.2), 0.6, 0.6);
  return img;
}

namespace {
// The value box: a dark, slightly warm display sunk into the panel.
void paintValueBox(QPainter& p, const QRectF& r) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x4C, 0x51, 0x58));  // lower highlight edge
  // The lighter rect is shifted one pixel down, and the box is drawn over it one pixel shorter.
  // This leaves a light line along the bottom edge, and the dark line below the top sinks the box.
  p.drawRoundedRect(r.adjusted(0, 1, 0, 0), 4, 4);
  p.setBrush(vertical(r.top(), r.bottom(), QColor(0x0C, 0x0A, 0x0C), QColor(0x24, 0x1B, 0x1E)));
  p.setPen(QPen(QColor(0x08, 0x07, 0x08), 1));
  p.drawRoundedRect(r.adjusted(0, 0, 0, -1), 4, 4);
  p.setPen(QPen(QColor(0, 0, 0, 140), 1));
  p.drawLine(QPointF(r.left() + 3, r.top() + 1.5), QPointF(r.right() - 3, r.top() + 1.5));
}
}  // namespace

// The half-pixel offsets put the one-pixel outline on pixel centres, so it stays sharp.
QImage valueBoxBody() {
  QImage img = canvas(200, 18, kPanel);
  QPainter p(&img);
  paintValueBox(p, QRectF(0.5, 0.5, 230, 17));  // runs on past the right edge; the end piece closes it
  return img;
}

QImage valueBoxEnd() {
  QImage img = canvas(14, 18, kPanel);
  QPainter p(&img);
  // This box starts 30 pixels left of the 14-wide canvas and ends at 13.5, so only its rounded
  // right end shows. That end has the same height and shading as the body.
  paintValueBox(p, QRectF(-30, 0.5, 43.5, 17));
  // The box opens a menu: a small drop-down mark.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xC8, 0x8E, 0x84));
  QPolygonF tri;
  // The mark points down: 7 pixels wide and 4.5 tall, centred at x 7 of the 14-pixel width.
  tri << QPointF(3.5, 7) << QPointF(10.5, 7) << QPointF(7, 11.5);
  p.drawPolygon(tri);
  return img;
}

QImage pushButton(bool pressed) {
  QImage img = canvas(60, 18, QColor(0x00, 0x00, 0x3C));  // the About box's backdrop at the corners
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0.5, 0.5, 59, 17);
  // When pressed, the gradient runs dark to light with a shadow line at the top, so the button
  // reads as pushed in. When released, it is light over dark with a highlight line.
  if (pressed) {
    p.setBrush(vertical(0, 18, QColor(0x34, 0x34, 0x38), QColor(0x50, 0x50, 0x55)));
    p.setPen(QPen(QColor(0x14, 0x14, 0x16), 1));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.drawLine(QPointF(3, 2), QPointF(57, 2));
  } else {
    p.setBrush(vertical(0, 18, QColor(0x7A, 0x7A, 0x80), QColor(0x4C, 0x4C, 0x52)));
    p.setPen(QPen(QColor(0x22, 0x22, 0x26), 1));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(QPen(QColor(0xA4, 0xA4, 0xAA, 180), 1));
    p.drawLine(QPointF(4, 1.6), QPointF(56, 1.6));
  }
  return img;
}

QImage roundT() {
  QImage img = canvas(17, 18, QColor(0x30, 0x33, 0x38));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(8.5, 9);
  QLinearGradient rim(0, 0, 0, 18);
  rim.setColorAt(0, QColor(0xD8, 0xDB, 0xE0));
  rim.setColorAt(1, QColor(0x6C, 0x70, 0x78));
  p.setPen(QPen(QColor(0x20, 0x22, 0x26), 1));
  p.setBrush(rim);
  p.drawEllipse(c, 7.8, 8.3);
  // A disc half solid, half faint: see-through.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x24, 0x4E, 0x7A));
  p.drawEllipse(c, 5, 5);
  p.setBrush(QColor(0xB8, 0xD4, 0xEE));
  // The pie starts at 12 o'clock and spans 180 degrees counter-clockwise, so the pale colour
  // covers the disc's left half.
  p.drawPie(QRectF(c.x() - 5, c.y() - 5, 10, 10), 90 * 16, 180 * 16);
  return img;
}

QImage roundTMask() {
  QImage img = canvas(17, 18, Qt::white);
  QPainter p(&img);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // Radii 8.5 by 9 make the ellipse touch all four edges of the 17 by 18 canvas; only the corners
  // stay white.
  p.drawEllipse(QPointF(8.5, 9), 8.5, 9);
  return img;
}

QImage arrow(bool pointsRight, const QColor& hue, QSize size) {
  QImage img = canvas(size.width(), size.height(), Qt::white);
  QPainter p(&img);
  // No smoothing: blended edge pixels would stay as a light fringe once the
  // white around the arrow turns see-through.
  p.setRenderHint(QPainter::Antialiasing, false);
  const double w = size.width(), h = size.height();
  // The head takes the smaller of 55 % of the width and 90 % of the height. For 20 by 12, head =
  // min(11, 10.8) = 10.8, and the shaft is 4.32 tall, centred on y 6.
  const double head = std::min(w * 0.55, h * 0.9);
  const double shaft = h * 0.36;
  QPolygonF shape;
  // Drawn pointing right; mirrored for a left arrow.
  shape << QPointF(1.5, h / 2 - shaft / 2) << QPointF(w - head, h / 2 - shaft / 2)
        << QPointF(w - head, 1.5) << QPointF(w - 1.5, h / 2) << QPointF(w - head, h - 1.5)
        << QPointF(w - head, h / 2 + shaft / 2) << QPointF(1.5, h / 2 + shaft / 2);
  if (!pointsRight)
    for (QPointF& pt : shape) pt.setX(w - pt.x());
  p.setBrush(vertical(0, h, hue.lighter(135), hue.darker(125)));
  p.setPen(QPen(hue.darker(220), 1));
  p.drawPolygon(shape);
  return img;
}

QImage sendButton() {
  QImage img = canvas(50, 14, QColor(0xF1, 0xF6, 0xFE));  // the list's row colour at the corners
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(vertical(0, 14, QColor(0x5A, 0x9C, 0xE0), QColor(0x25, 0x5E, 0xA4)));
  p.setPen(QPen(QColor(0x1A, 0x44, 0x7A), 1));
  p.drawRoundedRect(QRectF(0.5, 0.5, 49, 13), 6.5, 6.5);
  p.setPen(kNearWhite);
  p.setFont(sans(9, true));
  // The word fills x 6 to 38, and the play triangle starts at x 38.
  p.drawText(QRectF(6, 0, 32, 14), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Send"));
  p.setPen(Qt::NoPen);
  p.setBrush(kNearWhite);
  QPolygonF tri;
  tri << QPointF(38, 4) << QPointF(43.5, 7) << QPointF(38, 10);
  p.drawPolygon(tri);
  return img;
}

QImage wheelTrack() {
  QImage img = canvas(19, 90, QColor(0x24, 0x27, 0x2C));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x0E, 0x10, 0x13), 1));
  p.setBrush(vertical(0, 90, QColor(0x0A, 0x16, 0x26), QColor(0x12, 0x24, 0x3A)));
  p.drawRoundedRect(QRectF(2.5, 0.5, 14, 89), 4, 4);
  // The travel's centre line and a scale down the side.
  p.setPen(QPen(QColor(0x2E, 0x6E, 0xA8, 160), 1));
  p.drawLine(QPointF(9.5, 5), QPointF(9.5, 85));
  p.setPen(QPen(QColor(0x5A, 0x7E, 0xA4), 1));
  // Short ticks every 10 pixels from y 10 to 80, with a longer one at 45.5 marking the middle of
  // the 90-pixel track.
  for (int y = 10; y <= 80; y += 10) p.drawLine(QPointF(0.5, y + 0.5), QPointF(1.8, y + 0.5));
  p.drawLine(QPointF(0, 45.5), QPointF(2.5, 45.5));
  return img;
}

QImage wheelThumb() {
  QImage img = canvas(11, 20, QColor(0x12, 0x24, 0x3A));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(vertical(0, 20, QColor(0x8C, 0xC6, 0xF2), QColor(0x22, 0x60, 0xA0)));
  p.setPen(QPen(QColor(0x0B, 0x2A, 0x4C), 1));
  p.drawRoundedRect(QRectF(0.5, 0.5, 10, 19), 2.5, 2.5);
  // Without smoothing, each grip groove is exactly one dark row over one light row, at y 7, 10 and
  // 13.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int y : {7, 10, 13}) {
    p.setPen(QColor(0x10, 0x34, 0x5C));
    p.drawLine(2, y, 8, y);
    p.setPen(QColor(0xA8, 0xD6, 0xF6));
    p.drawLine(2, y + 1, 8, y + 1);
  }
  return img;
}

QImage stepLed() {
  // The corners outside the rounded rect keep this fill, as in stepCap.
  QImage img = canvas(16, 9, QColor(0x1B, 0x49, 0x6C));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, 9);
  g.setColorAt(0, QColor(0xEC, 0xFC, 0xFF));
  g.setColorAt(0.5, QColor(0x6C, 0xDE, 0xF4));
  g.setColorAt(1, QColor(0x2A, 0x9C, 0xC2));
  p.setBrush(g);
  p.setPen(QPen(QColor(0x06, 0x26, 0x38), 1));
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 8), 2, 2);
  return img;
}

QImage stepCap() {
  QImage img = canvas(27, 13, QColor(0x1B, 0x49, 0x6C));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(vertical(0, 13, QColor(0x16, 0x3E, 0x5E), QColor(0x07, 0x1C, 0x2C)));
  p.setPen(QPen(QColor(0x03, 0x12, 0x1E), 1));
  p.drawRoundedRect(QRectF(0.5, 0.5, 26, 12), 3, 3);
  p.setPen(QPen(QColor(0x3A, 0x7A, 0xA2, 170), 1));
  p.drawLine(QPointF(3, 1.5), QPointF(24, 1.5));
  return img;
}

QImage envelopeBack() {
  QImage img = canvas(200, 58, QColor(0x12, 0x16, 0x1A));
  QPainter p(&img);
  p.fillRect(img.rect(), QBrush(vertical(0, 58, QColor(0x0E, 0x12, 0x16), QColor(0x1A, 0x22, 0x29))));
  // Grid: time every 20 pixels, levels at quarters; level 0 lies at y 55, 127 at y 3.
  p.setPen(QColor(0x22, 0x2C, 0x34));
  for (int x = 20; x < 200; x += 20) p.drawLine(x, 3, x, 55);
  for (int q = 1; q < 4; ++q) {
    // 52 divides by 4, so the quarter levels fall exactly on y 42, 29 and 16.
    const int y = 55 - (52 * q) / 4;
    p.drawLine(0, y, 199, y);
  }
  p.setPen(QColor(0x30, 0x3E, 0x48));
  p.drawLine(0, 3, 199, 3);
  p.setPen(QColor(0x3C, 0x4C, 0x58));
  p.drawLine(0, 55, 199, 55);
  // Sunk into the panel: dark upper-left edge, light lower-right edge.
  p.setPen(QColor(0x05, 0x06, 0x08));
  p.drawLine(0, 0, 199, 0);
  p.drawLine(0, 0, 0, 57);
  p.setPen(QColor(0x50, 0x56, 0x5E));
  p.drawLine(1, 57, 199, 57);
  p.drawLine(199, 1, 199, 57);
  return img;
}

QImage lcd() {
  QImage img = canvas(164, 43, QColor(0x1D, 0x1F, 0x23));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x4E, 0x54, 0x5C), 1));
  p.setBrush(vertical(0, 43, QColor(0x0E, 0x0F, 0x11), QColor(0x26, 0x29, 0x2E)));
  p.drawRoundedRect(QRectF(0.5, 0.5, 163, 42), 5, 5);
  // The glass: pale green-grey so dark label text reads well on it.
  QLinearGradient glass(0, 3, 0, 40);
  glass.setColorAt(0, QColor(0xC9, 0xD6, 0xB0));
  glass.setColorAt(1, QColor(0xA8, 0xB8, 0x8C));
  p.setPen(QPen(QColor(0x05, 0x06, 0x05), 1));
  p.setBrush(glass);
  p.drawRoundedRect(QRectF(3.5, 3.5, 157, 36), 3, 3);
  p.setRenderHint(QPainter::Antialiasing, false);
  // A faint dot matrix and the shadow of the bezel on the glass.
  p.setPen(QColor(0x70, 0x80, 0x5C, 40));
  // Every second pixel from 6 to 38 down and 6 to 158 across gets a dot at alpha 40. The two lines
  // at x 5 and y 5 after it form the bezel's shadow.
  for (int y = 6; y < 39; y += 2)
    for (int x = 6; x < 159; x += 2) p.drawPoint(x, y);
  p.setPen(QColor(0x80, 0x90, 0x6C));
  p.drawLine(5, 5, 158, 5);
  p.drawLine(5, 5, 5, 38);
  return img;
}

QImage silverTile() {
  QImage img = canvas(1024, 200, QColor(0xC6, 0xC9, 0xCD));
  QPainter p(&img);
  // Brushed metal: every row its own shade, with long faint streaks. A fixed
  // sequence keeps the tile the same on every run.
  std::uint32_t seed = 0x2545F491u;
  // A linear congruential step on a 32-bit value wraps modulo 2^32. Shifting off the low 8 bits
  // drops the bits with the shortest cycles.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int y = 0; y < 200; ++y) {
    // The row shade falls in 0xC2..0xCE, with green and blue raised by 3 and 7 for a cool tint.
    const int shade = 0xC2 + int(next() % 13);
    p.setPen(QColor(shade, shade + 3, shade + 7));
    p.drawLine(0, y, 1023, y);
  }
  for (int i = 0; i < 900; ++i) {
    const int y = int(next() % 200);
    const int x = int(next() % 1024);
    const int len = 40 + int(next() % 260);
    const bool light = next() % 2;
    p.setPen(light ? QColor(0xEA, 0xEC, 0xEF, 90) : QColor(0x90, 0x94, 0x9A, 60));
    p.drawLine(x, y, x + len, y);
    // A streak past x 1023 is drawn again 1024 pixels to the left. For example, x 1000 with length
    // 100 also draws from −24 to 76, so the streak continues at the left edge.
    if (x + len > 1023) p.drawLine(x - 1024, y, x + len - 1024, y);  // tiles side by side too
  }
  return img;
}

}  // namespace AppResources::Art
