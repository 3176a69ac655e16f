/*
 * Gives Canvas two back ends: PainterCanvas draws through a QPainter, RecordingCanvas keeps each
 * call as a DrawCall for tests to inspect. A Pic hands over its pixmap through its get function,
 * while the recorder keeps only the Pic's name. controlFont looks up each font name once and
 * caches the family found.
 */
#include "controls/canvas.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>

// A Pic without get gives a null pixmap, which picture() then skips.
const QPixmap& Pic::pixmap() const {
  static const QPixmap none;
  return get ? get() : none;
}

QFont controlFont(const QString& name, int pixelSize, bool bold) {
  // Looking a family up is slow; the answer never changes during a run.
  static QHash<QString, QString> resolved;
  auto it = resolved.find(name);
  if (it == resolved.end()) {
    // Cached per requested name, so a missing family is looked up only once.
    const QString family = QFontDatabase::hasFamily(name) ? name : QStringLiteral("DejaVu Sans");
    it = resolved.insert(name, family);
  }
  QFont f(*it);
  // DejaVu Sans runs wider than Arial; its condensed face keeps close to
  // Arial's widths, which the per-byte centring estimates assume
  if (*it != name) f.setStretch(QFont::Condensed);
  // Pixel size is at least 1: a size of 0 gives 1.
  f.setPixelSize(pixelSize < 1 ? 1 : pixelSize);
  f.setBold(bold);
  return f;
}

void PainterCanvas::fillRect(const QRect& r, const QColor& c) { p_.fillRect(r, c); }

// Corner sizes are diameters halved into radii: 10 and 6 give 5 and 3.
void PainterCanvas::fillRoundRect(const QRect& r, int cornerW, int cornerH, const QColor& c) {
  // save and restore leave pen and brush as they were for the next call.
  p_.save();
  p_.setPen(Qt::NoPen);
  p_.setBrush(c);
  p_.drawRoundedRect(r, cornerW / 2.0, cornerH / 2.0);
  p_.restore();
}

void PainterCanvas::outlineRoundRect(const QRect& r, int cornerW, int cornerH, const QColor& c) {
  p_.save();
  p_.setPen(c);
  p_.setBrush(Qt::NoBrush);
  // The half-pixel inset keeps a 1 px outline inside r.
  p_.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), cornerW / 2.0, cornerH / 2.0);
  p_.restore();
}

// No save here, so this pen stays on the painter for later calls.
void PainterCanvas::line(const QPoint& a, const QPoint& b, const QColor& c) {
  p_.setPen(c);
  p_.drawLine(a, b);
}

void PainterCanvas::fillPolygon(const QPolygon& poly, const QColor& c) {
  p_.save();
  p_.setPen(Qt::NoPen);
  p_.setBrush(c);
  p_.drawPolygon(poly);
  p_.restore();
}

void PainterCanvas::fillEllipse(const QRect& r, const QColor& c) {
  p_.save();
  p_.setPen(Qt::NoPen);
  p_.setBrush(c);
  p_.drawEllipse(r);
  p_.restore();
}

// Empty text draws nothing and leaves font and pen unchanged.
void PainterCanvas::text(const QString& s, const QPoint& baseline, const TextStyle& style) {
  if (s.isEmpty()) return;
  p_.setFont(controlFont(style.font, style.size, style.bold));
  p_.setPen(style.colour);
  p_.drawText(baseline, s);
}

// A null pixmap or an empty destination draws nothing; otherwise source is scaled into dest.
void PainterCanvas::picture(const Pic& pic, const QRect& source, const QRect& dest) {
  const QPixmap& px = pic.pixmap();
  if (px.isNull() || dest.isEmpty()) return;
  p_.drawPixmap(dest, px, source);
}

void PainterCanvas::image(const QImage& img, const QRect& source, const QRect& dest) {
  if (img.isNull() || dest.isEmpty()) return;
  p_.drawImage(dest, img, source);
}

void PainterCanvas::erase() {
  p_.save();
  p_.setCompositionMode(QPainter::CompositionMode_Clear);
  // Clear mode makes the whole device transparent, not painted with a colour.
  p_.fillRect(QRect(QPoint(0, 0), QSize(p_.device()->width(), p_.device()->height())), Qt::transparent);
  p_.restore();
}

void RecordingCanvas::fillRect(const QRect& r, const QColor& c) {
  calls.push_back({DrawCall::FillRect, r, {}, {}, c, {}, {}, {}});
}
void RecordingCanvas::fillRoundRect(const QRect& r, int w, int h, const QColor& c) {
  // The corner sizes are kept as the size of a rectangle at the origin.
  calls.push_back({DrawCall::FillRoundRect, r, QRect(0, 0, w, h), {}, c, {}, {}, {}});
}
void RecordingCanvas::outlineRoundRect(const QRect& r, int w, int h, const QColor& c) {
  calls.push_back({DrawCall::OutlineRoundRect, r, QRect(0, 0, w, h), {}, c, {}, {}, {}});
}
void RecordingCanvas::line(const QPoint& a, const QPoint& b, const QColor& c) {
  calls.push_back({DrawCall::Line, {}, {}, QPolygon({a, b}), c, {}, {}, {}});
}
void RecordingCanvas::fillPolygon(const QPolygon& p, const QColor& c) {
  calls.push_back({DrawCall::Polygon, {}, {}, p, c, {}, {}, {}});
}
void RecordingCanvas::fillEllipse(const QRect& r, const QColor& c) {
  calls.push_back({DrawCall::Ellipse, r, {}, {}, c, {}, {}, {}});
}
void RecordingCanvas::text(const QString& s, const QPoint& baseline, const TextStyle& style) {
  // The baseline is kept as the corner of a zero-size rectangle.
  calls.push_back({DrawCall::Text, QRect(baseline, QSize(0, 0)), {}, {}, style.colour, s, style, {}});
}
void RecordingCanvas::picture(const Pic& pic, const QRect& source, const QRect& dest) {
  // A Pic with no name is recorded with an empty name.
  calls.push_back({DrawCall::Picture, dest, source, {}, {}, {}, {}, QString::fromLatin1(pic.name ? pic.name : "")});
}
// The image itself is not kept, only source and destination.
void RecordingCanvas::image(const QImage&, const QRect& source, const QRect& dest) {
  calls.push_back({DrawCall::Image, dest, source, {}, {}, {}, {}, {}});
}
void RecordingCanvas::erase() { calls.push_back({DrawCall::Erase, {}, {}, {}, {}, {}, {}, {}}); }

// Copies of the matching calls, in the order they were drawn.
std::vector<DrawCall> RecordingCanvas::ofKind(DrawCall::Kind k) const {
  std::vector<DrawCall> out;
  for (const auto& c : calls)
    if (c.kind == k) out.push_back(c);
  return out;
}
