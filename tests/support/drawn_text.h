#pragma once

#include <QFontMetrics>
#include <QRect>

#include "controls/canvas.h"
#include "controls/qel_but.h"

// Where the texts a control draws stand, read from a recording of its paint.

// The ink of a text drawn by a control, in the control's picture.
inline QRect inkOf(const DrawCall& text) {
  const QFontMetrics metrics(controlFont(text.style.font, text.style.size, text.style.bold));
  return metrics.tightBoundingRect(text.text).translated(text.rect.topLeft());
}

// The caption's ink as the button draws it, in the button's coordinates;
// empty unless it draws exactly one text.
inline QRect captionInk(const QelBut& b) {
  RecordingCanvas rec;
  b.PaintMe(rec);
  const auto texts = rec.ofKind(DrawCall::Text);
  if (texts.size() != 1) return {};
  const DrawCall& t = texts[0];
  const QFontMetrics metrics(controlFont(t.style.font, t.style.size, t.style.bold));
  return QRect(t.rect.x(), t.rect.y() - metrics.ascent(), metrics.horizontalAdvance(t.text), metrics.height());
}
