/*
 * Draws the step pictures of one sequencer track for a host panel. PaintME places each step in
 * scaled pixels and compares the step's current look (value, marking, key mode, scale, height)
 * with the look it last drew. It redraws only when that look changed, or always while a recorder
 * is set. paintStep does the painting onto any canvas of the picture's size. Step captions are
 * rendered once per text, size and colour into a cached picture and then copied, except while
 * recording, when they go out as real text. forgetPictures resets the remembered looks, so every
 * step redraws on its next PaintME.
 */
#include "sequencer/seq_class.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include "base/resources/pictures.h"
#include "controls/control_links.h"
#include "core/sequencer/step_data.h"
#include "sequencer/sequencer_links.h"

namespace {
// every pixel result drops its fraction
int px(double v) { return static_cast<int>(v); }

// The step captions ("RST", "OFF", numbers, note names) drawn once per text,
// size and colour, so that drawing a step copies pictures and shapes no text.
struct Caption {
  QImage picture;
  int ascent = 0;
};
// The cache is a function-local static that nothing empties, so it gains one entry per distinct
// caption. Its key joins the three parts with newlines: "RST", size 10 and cyan give
// "RST\n10\n#00ffff".
const Caption& captionPicture(const QString& text, int size, const QColor& colour) {
  static QHash<QString, Caption> cache;
  const QString key = text + QLatin1Char('\n') + QString::number(size) + QLatin1Char('\n') + colour.name();
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;
  const QFont font = controlFont(QStringLiteral("Arial"), size, false);
  const QFontMetrics metrics(font);
  Caption c;
  c.ascent = metrics.ascent();
  // The picture is the text's advance plus 2 pixels wide and its ascent plus descent plus 1 high.
  // If newPicture yields a null image, that null entry is still cached, and caption() then draws
  // nothing for this text.
  c.picture = newPicture(metrics.horizontalAdvance(text) + 2, metrics.ascent() + metrics.descent() + 1);
  if (!c.picture.isNull()) {
    QPainter p(&c.picture);
    PainterCanvas canvas(p);
    canvas.text(text, QPoint(0, c.ascent), TextStyle{QStringLiteral("Arial"), size, false, colour});
  }
  return *cache.insert(key, c);
}

// A caption at its baseline; the recorder sees it as the text it is.
void caption(Canvas& g, bool recording, const QString& text, QPoint baseline, int size, const QColor& colour) {
  // While recording, the caption is sent as a text call, so the recorder receives the string
  // rather than copied pixels.
  if (recording) {
    g.text(text, baseline, TextStyle{QStringLiteral("Arial"), size, false, colour});
    return;
  }
  const Caption& c = captionPicture(text, size, colour);
  if (c.picture.isNull()) return;
  // The text was drawn at y = ascent inside the picture, so the baseline minus the ascent is where
  // the picture's top goes.
  g.image(c.picture, c.picture.rect(), QRect(QPoint(baseline.x(), baseline.y() - c.ascent), c.picture.size()));
}

// A one-pixel black frame just inside a rectangle.
void frame(Canvas& g, const QRect& r) {
  // QRect's bottom() and right() are the last pixels inside the rectangle, so all four one-pixel
  // strips lie within r.
  g.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
  g.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
  g.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::black);
  g.fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::black);
}
}  // namespace

void SeqClass::InitializeMe() {
  StepTrack::InitializeMe();
  // Pictures start at the design size 27 x 165; clearing the remembered looks makes the first
  // PaintME of every step draw.
  for (QImage& p : SliderP) p = newPicture(27, 165);
  forgetPictures();
}

void SeqClass::PaintME(int step) {
  // Steps outside 0..StepsPerTrack-1 are ignored.
  if (step < 0 || step >= SequencerStep::StepsPerTrack) return;
  const double s = ScaleWN;
  QImage& picture = SliderP[static_cast<size_t>(step)];
  // The position is updated before the look check, so a track that moved or rescaled is placed
  // anew even when its picture is reused.
  SliderLeft[static_cast<size_t>(step)] = px((StepWidth * step + 5) * s + Left);
  SliderTop = px(3 * s + Top);
  const Look look{xValue[static_cast<size_t>(step)], Selected[static_cast<size_t>(step)], KeyMode, ScaleWN, Height};
  Look& drawn = drawn_[static_cast<size_t>(step)];
  // The look's default value of -1 never matches a real one, so after forgetPictures this test
  // fails and the step redraws. A set recorder also forces drawing, so it receives every step.
  if (drawn == look && !picture.isNull() && !recorder) return;
  drawn = look;
  // The size truncates: at scale 1.5 and Height 170 the picture is 40 x 162 (40.5 and 162.5
  // dropped to whole pixels).
  const QSize size(px(27 * s), px(Height - 5 * s));
  // A new image is made only when the size changes; otherwise the old one is painted over.
  if (picture.size() != size || picture.isNull()) picture = newPicture(size.width(), size.height());
  if (picture.isNull()) return;
  QPainter p(&picture);
  PainterCanvas canvas(p);
  if (recorder) {
    TeeCanvas both(canvas, *recorder);
    paintStep(both, step);
  } else {
    paintStep(canvas, step);
  }
}

void SeqClass::forgetPictures() { drawn_.fill(Look{}); }

void SeqClass::paintStep(Canvas& g, int step) const {
  const double s = ScaleWN;
  const int H = Height;
  const int v = xValue[static_cast<size_t>(step)];
  const int w = px(27 * s);
  g.fillRect(QRect(0, 0, w, px(H - 5 * s)), rgb(0x1B496C));

  // the top strip: the reset / rest button
  g.picture(CONTROL_PIC(littlbut), QRect(0, 0, 27, 13), QRect(0, 0, w, px(13 * s)));
  const QString top = QString::fromStdString(SequencerStep::topStripCaption(v));
  const QColor topColour = SequencerStep::topStripLit(v) ? rgb(0x00FFFF) : rgb(0x009F9F);
  const int fontSize = px(10 * s);
  // This centres the text assuming about 6 design pixels per character: "RST" gives (27 - 18) / 2
  // = 4.5, so x = 4 at scale 1.
  caption(g, recorder != nullptr, top, QPoint(px((27 - 6.0 * top.size()) / 2 * s), px(10 * s)), fontSize, topColour);

  // the slider column, grey while the step is marked for the pattern functions
  g.fillRect(QRect(px(6 * s), px(14 * s), px(16 * s), px(134 * s)),
             Selected[static_cast<size_t>(step)] ? rgb(0x646464) : rgb(0x1B496C));
  // Values at Reset or above get no LED or bar, only the captions.
  if (v < SequencerStep::Reset) {
    const int x0 = px(6 * s);
    // Higher values sit higher: value 0 puts the LED's top at 139 design pixels, and value 127
    // puts it at 12.
    const int y0 = px(s * (139 - v));
    const int lw = px(16 * s);
    const int lh = px(9 * s);
    g.picture(CONTROL_PIC(SeqLed), QRect(0, 0, 16, 9), QRect(x0, y0, lw, lh));
    // The bar runs from under the LED down to Height - 13 scaled pixels. When it is empty, as with
    // a value near the bottom, it is skipped.
    const QRect bar(x0 + 1, y0 + lh, lw - 2, px(H - 13 * s - (y0 + lh)));
    if (bar.height() > 0 && bar.width() > 0) {
      g.fillRect(bar, rgb(0x38AACB));
      frame(g, bar);
    }
  }

  // the bottom strip: the caption
  const int stripTop = px(H - 15 * s);
  g.fillRect(QRect(0, stripTop, w, px(10 * s)), Qt::black);
  const QString bottom = QString::fromStdString(SequencerStep::stepCaption(v, KeyMode));
  // The bottom caption is centred in 23 pixels at 5.4 per character, then shifted right by 3.
  caption(g, recorder != nullptr, bottom, QPoint(px((23 - 5.4 * bottom.size()) / 2 * s) + px(3 * s), px(9 * s + stripTop)),
          fontSize, rgb(0xFFFFFF));
}

void SeqClass::openNotePicker(int parameter) { SequencerLinks::openStepNotePicker(parameter); }

int SeqClass::wheelStep() const { return ControlLinks::wheelStep(); }
