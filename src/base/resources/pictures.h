#pragma once

#include <QCursor>
#include <QPixmap>

// The application's pictures, one accessor per picture, named as the picture.
// Each loads (draws) its picture on first use with its treatment (white
// transparent or masked) and returns the same object on every later call.
// White-transparent pictures have their pure white pixels fully transparent;
// a masked picture is transparent wherever its mask picture is white. A
// caller that keeps a picture beyond the current event keeps a copy (QPixmap
// is implicitly shared, so a copy is cheap): releaseAll() ends the references.
namespace AppResources {

const QPixmap& Arrowleft();
const QPixmap& ArrowRedLeft();
const QPixmap& Arrowright();
const QPixmap& RoundT();
const QPixmap& RoundTMask();
const QPixmap& bbbutdn();
const QPixmap& keyGB();
const QPixmap& keyGC();
const QPixmap& keyGD();
const QPixmap& keyGS();
const QPixmap& p08spl();
const QPixmap& p08splmask();
const QPixmap& MoLCD();
const QPixmap& MobackSnd();
const QPixmap& MobackSeq();
const QPixmap& EnvBk();
const QPixmap& SeqLed();
const QPixmap& silverBack();
const QPixmap& IledR01();
const QPixmap& IledR11();
const QPixmap& IledR21();
const QPixmap& IledY01();
const QPixmap& IledY11();
const QPixmap& IledY21();
const QPixmap& bbbut();
const QPixmap& littlbut();
const QPixmap& KnobArrayMOmask();
const QPixmap& KnobArrayMO();
const QPixmap& LabelBoxL();
const QPixmap& LabelBoxR();
const QPixmap& SliderVBlue();
const QPixmap& ThumbBlue();
const QPixmap& OctaveLG127();
const QPixmap& SendPh_up();
const QPixmap& key_Cd();
const QPixmap& key_Cu();
const QPixmap& key_Dd();
const QPixmap& key_Du();
const QPixmap& key_Ed();
const QPixmap& key_Eu();
const QPixmap& key_Fd();
const QPixmap& key_Fu();
const QPixmap& key_Gd();
const QPixmap& key_Gu();
const QPixmap& key_Ad();
const QPixmap& key_Au();
const QPixmap& key_Bd();
const QPixmap& key_Bu();
const QPixmap& key_Sd();
const QPixmap& key_Su();

const QCursor& MousePointer_Cross();

// Drops every held picture (the final clean-up after the event loop; also run
// when the application object goes away). A later accessor call draws afresh.
void releaseAll();

// How many pictures have been drawn since the start: every slot draws at
// most once until releaseAll(), which lets tests see that a picture is shared.
int drawCount();

}  // namespace AppResources
