#include "editor/toolbar_layout.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "controls/canvas.h"

namespace ToolbarLayout {
namespace {

constexpr int FirstLeft = 9;        // TBar(0)'s design left
constexpr int RightMargin = 4;      // between the status line and the window's edge
constexpr int StatusGap = 6;        // between the last shown button and the status line
constexpr int SmallestStatus = 40;  // given up to the buttons only below every Display size
constexpr int CaptionPad = 3;       // each side of a caption, inside the frame
constexpr int LeastGap = 3;

int designGap(size_t i) { return Design[i + 1].left - (Design[i].left + Design[i].width); }

QString captionOf(size_t i, bool sequencerPage) {
  return QString::fromLatin1(i == PageButton && sequencerPage ? SequencerPageCaption : Design[i].caption);
}

struct Spans {
  std::array<double, ButtonCount> widths{};
  std::array<double, ButtonCount - 1> gaps{};
  std::array<int, ButtonCount> fonts{};
  double total() const {
    double sum = 0;
    for (double w : widths) sum += w;
    for (double g : gaps) sum += g;
    return sum;
  }
};

// Each button at its caption's width in type no larger than `font` (TBar(5)
// at the wider of its two captions, so no button moves with the page), with
// the least gaps; never wider than designed.
Spans tightest(int font, const Measure& measure) {
  Spans s;
  for (size_t i = 0; i < ButtonCount; ++i) {
    s.fonts[i] = std::min(Design[i].fontSize, font);
    int caption = 0;
    for (bool page : {false, true}) caption = std::max(caption, measure(captionOf(i, page), s.fonts[i]));
    s.widths[i] = std::min(caption + 2 * CaptionPad, Design[i].width);
  }
  for (size_t i = 0; i + 1 < ButtonCount; ++i) s.gaps[i] = std::min(LeastGap, designGap(i));
  return s;
}

Spans designSpans() {
  Spans s;
  for (size_t i = 0; i < ButtonCount; ++i) {
    s.widths[i] = Design[i].width;
    s.fonts[i] = Design[i].fontSize;
  }
  for (size_t i = 0; i + 1 < ButtonCount; ++i) s.gaps[i] = designGap(i);
  return s;
}

// The buttons' widths and gaps for `room` pixels: the design's slack given
// up first, then type size, and only where even the smallest type does not
// fit (a window below every Display size) the captions themselves.
Spans spansFor(int width, const Measure& measure, bool& asDesigned) {
  const Spans design = designSpans();
  const double room = width - RightMargin - StatusGap - StatusRoom - FirstLeft;
  asDesigned = room >= design.total();
  if (asDesigned) return design;
  int largest = 0;
  for (const Entry& e : Design) largest = std::max(largest, e.fontSize);
  const Spans full = tightest(largest, measure);
  if (full.total() <= room) {
    const double k = (room - full.total()) / (design.total() - full.total());
    Spans s = full;
    for (size_t i = 0; i < ButtonCount; ++i) s.widths[i] += k * (design.widths[i] - full.widths[i]);
    for (size_t i = 0; i + 1 < ButtonCount; ++i) s.gaps[i] += k * (design.gaps[i] - full.gaps[i]);
    return s;
  }
  for (int font = largest - 1; font >= SmallestFont; --font) {
    const Spans s = tightest(font, measure);
    if (s.total() <= room) return s;
  }
  Spans s = tightest(SmallestFont, measure);
  const double squeezed = width - RightMargin - StatusGap - SmallestStatus - FirstLeft;
  const double q = std::clamp(squeezed / s.total(), 0.0, 1.0);
  for (double& w : s.widths) w *= q;
  for (double& g : s.gaps) g *= q;
  return s;
}

}  // namespace

int captionWidth(const QString& caption, int pixelSize) {
  return QFontMetrics(controlFont(QStringLiteral("Arial"), pixelSize, false)).horizontalAdvance(caption);
}

Strip layOut(int width, bool sequencerPage, const Measure& measure) {
  bool asDesigned = false;
  const Spans s = spansFor(width, measure, asDesigned);
  Strip strip;
  strip.asDesigned = asDesigned;
  double x = FirstLeft;
  for (size_t i = 0; i < ButtonCount; ++i) {
    const Entry& e = Design[i];
    ButtonPlace& p = strip.buttons[i];
    const int left = static_cast<int>(std::lround(x));
    const int right = static_cast<int>(std::lround(x + s.widths[i]));
    p.rect = QRect(left, e.top, right - left, e.height);
    p.fontSize = s.fonts[i];
    if (i + 1 < ButtonCount) x += s.widths[i] + s.gaps[i];
  }
  size_t lastShown = ButtonCount - 1;
  while (lastShown > 0 && Design[lastShown].sequencerOnly && !sequencerPage) --lastShown;
  const int statusLeft = strip.buttons[lastShown].rect.x() + strip.buttons[lastShown].rect.width() + StatusGap;
  strip.status = QRect(statusLeft, StatusTop, std::max(0, width - RightMargin - statusLeft), StatusHeight);
  return strip;
}

}  // namespace ToolbarLayout
