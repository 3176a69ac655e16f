/*
 * Answers every named picture with one shared 1×1 pixmap, built on first use and returned as a
 * const reference. The cross cursor has its own static QCursor, and releaseAll has nothing to
 * free.
 */
#include "app/resources/pictures.h"

// Placeholder pictures until the drawn ones land: blank pictures.
namespace AppResources {
namespace {
// A function-local static is created on the first call, and every accessor then returns that same
// object, so two of them compare equal by address. QPixmap needs the GUI application, so the first
// call must come after it exists.
QPixmap& blank() { static QPixmap p(1, 1); return p; }
}  // namespace

// Each accessor takes no argument and returns blank(), whatever its name.
const QPixmap& Arrowleft() { return blank(); }
const QPixmap& ArrowRedLeft() { return blank(); }
const QPixmap& Arrowright() { return blank(); }
const QPixmap& RoundT() { return blank(); }
const QPixmap& RoundTMask() { return blank(); }
const QPixmap& bbbutdn() { return blank(); }
const QPixmap& keyGB() { return blank(); }
const QPixmap& keyGC() { return blank(); }
const QPixmap& keyGD() { return blank(); }
const QPixmap& keyGS() { return blank(); }
const QPixmap& p08spl() { return blank(); }
const QPixmap& p08splmask() { return blank(); }
const QPixmap& MoLCD() { return blank(); }
const QPixmap& MobackSnd() { return blank(); }
const QPixmap& MobackSeq() { return blank(); }
const QPixmap& EnvBk() { return blank(); }
const QPixmap& SeqLed() { return blank(); }
const QPixmap& silverBack() { return blank(); }
const QPixmap& IledR01() { return blank(); }
const QPixmap& IledR11() { return blank(); }
const QPixmap& IledR21() { return blank(); }
const QPixmap& IledY01() { return blank(); }
const QPixmap& IledY11() { return blank(); }
const QPixmap& IledY21() { return blank(); }
const QPixmap& bbbut() { return blank(); }
const QPixmap& littlbut() { return blank(); }
const QPixmap& KnobArrayMOmask() { return blank(); }
const QPixmap& KnobArrayMO() { return blank(); }
const QPixmap& LabelBoxL() { return blank(); }
const QPixmap& LabelBoxR() { return blank(); }
const QPixmap& SliderVBlue() { return blank(); }
const QPixmap& ThumbBlue() { return blank(); }
const QPixmap& OctaveLG127() { return blank(); }
const QPixmap& SendPh_up() { return blank(); }
const QPixmap& key_Cd() { return blank(); }
const QPixmap& key_Cu() { return blank(); }
const QPixmap& key_Dd() { return blank(); }
const QPixmap& key_Du() { return blank(); }
const QPixmap& key_Ed() { return blank(); }
const QPixmap& key_Eu() { return blank(); }
const QPixmap& key_Fd() { return blank(); }
const QPixmap& key_Fu() { return blank(); }
const QPixmap& key_Gd() { return blank(); }
const QPixmap& key_Gu() { return blank(); }
const QPixmap& key_Ad() { return blank(); }
const QPixmap& key_Au() { return blank(); }
const QPixmap& key_Bd() { return blank(); }
const QPixmap& key_Bu() { return blank(); }
const QPixmap& key_Sd() { return blank(); }
const QPixmap& key_Su() { return blank(); }
// Built on its first call and kept until the program ends, like the pixmap.
const QCursor& MousePointer_Cross() { static QCursor c(Qt::CrossCursor); return c; }
// Empty: the static pixmap and cursor are freed only at program exit.
void releaseAll() {}
}  // namespace AppResources
