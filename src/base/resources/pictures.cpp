/*
 * Serves each application picture from a function-local static Slot that draws it once through an
 * Art function, treats it, and holds the resulting pixmap until releaseAll. Every Slot adds itself
 * to allSlots as it is built, which is how releaseAll reaches them all; the first draw once an
 * application object exists also hooks releaseAll as a Qt post routine. Treatment runs in a fixed
 * order, white-to-transparent first and then the mask. A masked picture gets its mask through the
 * mask's own accessor, so the mask is drawn into and held by its own slot, and drawn counts both
 * draws.
 */
#include "base/resources/pictures.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <vector>

#include "base/resources/picture_art.h"

// Every picture is drawn by our own code on first use; nothing is read from
// image files. A slot holds the treated picture until releaseAll().
namespace AppResources {
namespace {

using Draw = QImage (*)();
using MaskOf = const QPixmap& (*)();
// WhiteTransparent clears only exact opaque white; any other tone, kNearWhite included, keeps its
// colour.
enum class Treat { None, WhiteTransparent };

// Counts every draw of every slot and is never reset, so it keeps counting across releaseAll.
int drawn = 0;
// Never cleared, so releaseAll is added as a post routine at most once per process.
bool cleanUpHooked = false;

class Slot;
// Built on first call, so it exists before the first Slot registers itself; slots are never
// removed from it.
std::vector<Slot*>& allSlots() {
  static std::vector<Slot*> all;
  return all;
}

// After the conversion every pixel is a 32-bit QRgb, and only 0xFFFFFFFF becomes 0 (transparent);
// 0xFFF6F6F4 stays as it is.
void makeWhiteTransparent(QImage& img) {
  img = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (line[x] == 0xFFFFFFFFu) line[x] = 0;
  }
}

// The mask is laid over the picture at (0, 0) at its own size: its black
// shows the picture, its white hides it; beyond the mask nothing changes.
void applyMask(QImage& img, const QPixmap& mask) {
  // A null mask leaves the picture untouched, not even converted.
  if (mask.isNull()) return;
  img = img.convertToFormat(QImage::Format_ARGB32);
  // RGB32 lets each mask pixel be read as a QRgb whatever format the pixmap held.
  const QImage m = mask.toImage().convertToFormat(QImage::Format_RGB32);
  // Only the overlap is masked: a 51 x 51 picture under a 40 x 60 mask is masked at x 0..39, y
  // 0..50.
  const int w = std::min(img.width(), m.width());
  const int h = std::min(img.height(), m.height());
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const auto* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
    // Grey 128 or lighter hides: mid-grey 0x808080 has grey 128, so it hides.
    for (int x = 0; x < w; ++x)
      if (qGray(ml[x]) >= 128) line[x] = 0;
  }
}

// One held picture per accessor: drawn on the first get, kept until release, drawn again on the
// next get after that.
class Slot {
 public:
  // Registers itself for releaseAll; a Slot never unregisters.
  Slot() { allSlots().push_back(this); }

  // draw, treat and mask are read only when nothing is held; once a picture is held, later calls
  // get it back whatever they pass.
  const QPixmap& get(Draw draw, Treat treat, MaskOf mask = nullptr) {
    if (held_) return *held_;
    // A get before the application object exists skips the hook; the next draw made after it
    // exists adds it.
    if (!cleanUpHooked && QCoreApplication::instance()) {
      // Pictures must go before the application object does.
      qAddPostRoutine(releaseAll);
      cleanUpHooked = true;
    }
    QImage img = draw();
    ++drawn;
    if (treat == Treat::WhiteTransparent) makeWhiteTransparent(img);
    // mask() may draw through another slot, so a first call to RoundT or p08spl can raise drawn by
    // two.
    if (mask) applyMask(img, mask());
    // The reference handed out stays valid until release resets held_.
    held_ = std::make_unique<QPixmap>(QPixmap::fromImage(img));
    return *held_;
  }

  // Any reference taken from get before this no longer refers to a held picture; the next get
  // draws afresh.
  void release() { held_.reset(); }

 private:
  std::unique_ptr<QPixmap> held_;
};

// Hues handed to Art::led and Art::arrow by the accessors below.
const QColor kRed{0xFF, 0x3B, 0x30};
const QColor kYellow{0xFF, 0xC6, 0x29};
const QColor kArrowBlue{0x3C, 0x6E, 0x9E};
const QColor kArrowRed{0xD2, 0x35, 0x2B};

// semitone must be 0..11, since it indexes the table without a check; the caller's slot, not the
// table, holds the result.
const QPixmap& pianoKey(Slot& slot, int semitone, bool pressed) {
  // One drawing function per key and state keeps the slot's draw a plain pointer.
  static Draw draws[12][2] = {
      {[] { return Art::pianoKey(0, false); }, [] { return Art::pianoKey(0, true); }},
      {[] { return Art::pianoKey(1, false); }, [] { return Art::pianoKey(1, true); }},
      {[] { return Art::pianoKey(2, false); }, [] { return Art::pianoKey(2, true); }},
      {[] { return Art::pianoKey(3, false); }, [] { return Art::pianoKey(3, true); }},
      {[] { return Art::pianoKey(4, false); }, [] { return Art::pianoKey(4, true); }},
      {[] { return Art::pianoKey(5, false); }, [] { return Art::pianoKey(5, true); }},
      {[] { return Art::pianoKey(6, false); }, [] { return Art::pianoKey(6, true); }},
      {[] { return Art::pianoKey(7, false); }, [] { return Art::pianoKey(7, true); }},
      {[] { return Art::pianoKey(8, false); }, [] { return Art::pianoKey(8, true); }},
      {[] { return Art::pianoKey(9, false); }, [] { return Art::pianoKey(9, true); }},
      {[] { return Art::pianoKey(10, false); }, [] { return Art::pianoKey(10, true); }},
      {[] { return Art::pianoKey(11, false); }, [] { return Art::pianoKey(11, true); }},
  };
  // Column 1 is the pressed drawing, column 0 the released one; every key gets white transparency.
  return slot.get(draws[semitone][pressed ? 1 : 0], Treat::WhiteTransparent);
}

}  // namespace

// Each accessor owns one static Slot, built on its first call; the arrows are drawn 28 x 28, the
// red one 24 x 10.
const QPixmap& Arrowleft() {
  static Slot s;
  return s.get([] { return Art::arrow(false, kArrowBlue, {28, 28}); }, Treat::WhiteTransparent);
}
const QPixmap& ArrowRedLeft() {
  static Slot s;
  return s.get([] { return Art::arrow(false, kArrowRed, {24, 10}); }, Treat::WhiteTransparent);
}
const QPixmap& Arrowright() {
  static Slot s;
  return s.get([] { return Art::arrow(true, kArrowBlue, {28, 28}); }, Treat::WhiteTransparent);
}
const QPixmap& RoundT() {
  static Slot s;
  // Masked by RoundTMask, which holds its own copy of the mask for callers that want it.
  return s.get(Art::roundT, Treat::None, RoundTMask);
}
const QPixmap& RoundTMask() {
  static Slot s;
  return s.get(Art::roundTMask, Treat::None);
}
const QPixmap& bbbutdn() {
  static Slot s;
  return s.get([] { return Art::pushButton(true); }, Treat::None);
}
const QPixmap& keyGB() {
  static Slot s;
  return s.get([] { return Art::stripHighlight(Art::StripKey::EB); }, Treat::None);
}
const QPixmap& keyGC() {
  static Slot s;
  return s.get([] { return Art::stripHighlight(Art::StripKey::CF); }, Treat::None);
}
const QPixmap& keyGD() {
  static Slot s;
  return s.get([] { return Art::stripHighlight(Art::StripKey::DGA); }, Treat::None);
}
const QPixmap& keyGS() {
  static Slot s;
  return s.get([] { return Art::stripHighlight(Art::StripKey::Black); }, Treat::None);
}
const QPixmap& p08spl() {
  static Slot s;
  return s.get(Art::splash, Treat::WhiteTransparent, p08splmask);  // white first, then the mask
}
const QPixmap& p08splmask() {
  static Slot s;
  return s.get(Art::splashMask, Treat::None);
}
const QPixmap& MoLCD() {
  static Slot s;
  return s.get(Art::lcd, Treat::None);
}
const QPixmap& MobackSnd() {
  static Slot s;
  return s.get(Art::programBackground, Treat::None);
}
const QPixmap& MobackSeq() {
  static Slot s;
  return s.get(Art::sequencerBackground, Treat::None);
}
const QPixmap& EnvBk() {
  static Slot s;
  return s.get(Art::envelopeBack, Treat::None);
}
const QPixmap& SeqLed() {
  static Slot s;
  return s.get(Art::stepLed, Treat::None);
}
const QPixmap& silverBack() {
  static Slot s;
  return s.get(Art::silverTile, Treat::None);
}
const QPixmap& IledR01() {
  static Slot s;
  return s.get([] { return Art::led(kRed, 0); }, Treat::None);
}
const QPixmap& IledR11() {
  static Slot s;
  return s.get([] { return Art::led(kRed, 1); }, Treat::None);
}
const QPixmap& IledR21() {
  static Slot s;
  return s.get([] { return Art::led(kRed, 2); }, Treat::None);
}
const QPixmap& IledY01() {
  static Slot s;
  return s.get([] { return Art::led(kYellow, 0); }, Treat::None);
}
const QPixmap& IledY11() {
  static Slot s;
  return s.get([] { return Art::led(kYellow, 1); }, Treat::None);
}
const QPixmap& IledY21() {
  static Slot s;
  return s.get([] { return Art::led(kYellow, 2); }, Treat::None);
}
const QPixmap& bbbut() {
  static Slot s;
  return s.get([] { return Art::pushButton(false); }, Treat::None);
}
const QPixmap& littlbut() {
  static Slot s;
  return s.get(Art::stepCap, Treat::None);
}
const QPixmap& KnobArrayMOmask() {
  static Slot s;
  return s.get(Art::knobFilmMask, Treat::None);
}
const QPixmap& KnobArrayMO() {
  // The knob film is masked by the film mask held in KnobArrayMOmask's slot.
  static Slot s;
  return s.get(Art::knobFilm, Treat::None, KnobArrayMOmask);
}
const QPixmap& LabelBoxL() {
  static Slot s;
  return s.get(Art::valueBoxBody, Treat::None);
}
const QPixmap& LabelBoxR() {
  static Slot s;
  return s.get(Art::valueBoxEnd, Treat::None);
}
const QPixmap& SliderVBlue() {
  static Slot s;
  return s.get(Art::wheelTrack, Treat::None);
}
const QPixmap& ThumbBlue() {
  static Slot s;
  return s.get(Art::wheelThumb, Treat::None);
}
const QPixmap& OctaveLG127() {
  static Slot s;
  return s.get(Art::keyStrip, Treat::None);
}
const QPixmap& SendPh_up() {
  static Slot s;
  return s.get(Art::sendButton, Treat::None);
}

// The white keys use semitones 0, 2, 4, 5, 7, 9 and 11; each key and state has its own slot.
const QPixmap& key_Cd() { static Slot s; return pianoKey(s, 0, true); }
const QPixmap& key_Cu() { static Slot s; return pianoKey(s, 0, false); }
const QPixmap& key_Dd() { static Slot s; return pianoKey(s, 2, true); }
const QPixmap& key_Du() { static Slot s; return pianoKey(s, 2, false); }
const QPixmap& key_Ed() { static Slot s; return pianoKey(s, 4, true); }
const QPixmap& key_Eu() { static Slot s; return pianoKey(s, 4, false); }
const QPixmap& key_Fd() { static Slot s; return pianoKey(s, 5, true); }
const QPixmap& key_Fu() { static Slot s; return pianoKey(s, 5, false); }
const QPixmap& key_Gd() { static Slot s; return pianoKey(s, 7, true); }
const QPixmap& key_Gu() { static Slot s; return pianoKey(s, 7, false); }
const QPixmap& key_Ad() { static Slot s; return pianoKey(s, 9, true); }
const QPixmap& key_Au() { static Slot s; return pianoKey(s, 9, false); }
const QPixmap& key_Bd() { static Slot s; return pianoKey(s, 11, true); }
const QPixmap& key_Bu() { static Slot s; return pianoKey(s, 11, false); }
// Every black key shares one pair; C sharp's place gives it its shape.
const QPixmap& key_Sd() { static Slot s; return pianoKey(s, 1, true); }
const QPixmap& key_Su() { static Slot s; return pianoKey(s, 1, false); }

// A cursor, not a pixmap: it sits outside every Slot, so releaseAll leaves it and drawCount does
// not count it.
const QCursor& MousePointer_Cross() {
  static const QCursor cross(Qt::CrossCursor);
  return cross;
}

// Resets every registered slot, also those never drawn; it is safe to run twice, as the post
// routine and by the caller.
void releaseAll() {
  for (Slot* slot : allSlots()) slot->release();
}

int drawCount() { return drawn; }

}  // namespace AppResources
