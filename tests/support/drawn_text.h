#pragma once

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRect>
#include <functional>

#include "controls/canvas.h"
#include "controls/qel_but.h"
#include "controls/qel_vir_cont.h"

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

// Checks that a knob redrawn by `redraw` draws one face, and its label
// `label` and its value clear of the face and of each other, inside the
// control's picture.
inline void expectValueAndLabelClearOfTheKnob(QelVirCont& knob, const QString& label,
                                               const std::function<void()>& redraw) {
  RecordingCanvas rec;
  knob.recorder = &rec;
  redraw();
  knob.recorder = nullptr;
  const auto pictures = rec.ofKind(DrawCall::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  const QRect face = pictures[0].rect;
  QRect valueInk, labelInk;
  for (const DrawCall& t : rec.ofKind(DrawCall::Text)) (t.text == label ? labelInk : valueInk) = inkOf(t);
  ASSERT_FALSE(valueInk.isEmpty());
  ASSERT_FALSE(labelInk.isEmpty());
  EXPECT_FALSE(valueInk.intersects(face)) << "the value covers the knob";
  EXPECT_FALSE(labelInk.intersects(face));
  EXPECT_FALSE(valueInk.intersects(labelInk));
  const QRect picture(0, 0, knob.Width, knob.Height);
  EXPECT_TRUE(picture.contains(valueInk)) << "the value is cut";
  EXPECT_TRUE(picture.contains(labelInk)) << "the label is cut";
}
