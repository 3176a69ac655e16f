/*
 * Drives the 128-key picker strip. A press finds the key under the pointer with keyStripKeyAt,
 * marks it in KON, draws its highlight straight onto the control and emits KeyON. Moving with no
 * button held emits ShowKey once for each new key. The release emits KeyOFF for every marked key
 * and repaints the bare strip, which erases the highlight. PianoZone and SetValue both set CurX
 * and CurK, which PaintKey then reads, so one of them must run before PaintKey.
 */
#include "controls/grand_piano_cl.h"

#include <QMouseEvent>
#include <QPointer>

#include "base/resources/pictures.h"
#include "controls/control_geometry.h"

GrandPiano_Cl::GrandPiano_Cl(QWidget* parent)
    : CanvasControl(parent),
      Strip(CONTROL_PIC(OctaveLG127)),
      Highlight{CONTROL_PIC(keyGC), CONTROL_PIC(keyGS), CONTROL_PIC(keyGD), CONTROL_PIC(keyGB)} {
  setMouseTracking(true);
  setCursor(AppResources::MousePointer_Cross());
}

// When the point hits no key, this returns -1 and leaves CurX and CurK as they were. Otherwise it
// records the highlight position and shape and keeps the previous shape in PreK.
int GrandPiano_Cl::PianoZone(int x, int y) {
  const auto hit = keyStripKeyAt(x, y);
  if (!hit) return -1;
  CurX = hit->highlightX;
  PreK = CurK;
  CurK = hit->shape;
  return hit->key;
}

void GrandPiano_Cl::PaintKey(int) {
  const Pic& pic = Highlight[CurK];
  const QPixmap& p = pic.pixmap();
  const int x = CurX;
  drawNow([&](Canvas& g) { g.picture(pic, p.rect(), QRect(QPoint(x, 0), p.size())); });
  PreX = CurX;
}

void GrandPiano_Cl::SetValue(int v) {
  // Out-of-range values and repeats are ignored. Only the highlight state changes here; nothing is
  // drawn.
  if (v < 0 || v > 127 || v == Value) return;
  Value = v;
  const StripKey k = keyStripKey(v);
  CurX = k.highlightX;
  PreK = CurK;
  CurK = k.shape;
}

void GrandPiano_Cl::eventPaint(Canvas& g) {
  const QPixmap& p = Strip.pixmap();
  g.picture(Strip, p.rect(), QRect(QPoint(0, 0), p.size()));
}

bool GrandPiano_Cl::Event_MouseDown(int x, int y) {
  // A second press at the x of the last one is dropped until a release resets xqx to -1.
  if (x == xqx) return false;
  xqx = x;
  const int key = PianoZone(x, y);
  if (key < 0 || key > 127) return false;
  Value = key;
  KON[key] = true;
  PaintKey(key);
  emit KeyON(key);
  return true;
}

void GrandPiano_Cl::Event_MouseMove(int x, int y) {
  const int key = PianoZone(x, y);
  if (key >= 0 && key <= 127 && key != mmValue) {
    mmValue = key;
    emit ShowKey(key);
  }
}

void GrandPiano_Cl::Event_MouseUp(int, int) {
  // the host may close (even delete) the strip's window from KeyOFF
  const QPointer<GrandPiano_Cl> alive(this);
  for (int k = 0; k <= 127; ++k) {
    if (!KON[k]) continue;
    emit KeyOFF(k);
    // If a KeyOFF receiver destroyed the strip, stop before touching any member.
    if (!alive) return;
    KON[k] = false;
  }
  // Repainting only the strip picture covers the highlight drawn by PaintKey.
  drawNow([this](Canvas& g) { eventPaint(g); });
  xqx = -1;
}

void GrandPiano_Cl::mousePressEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  if (Event_MouseDown(p.x(), p.y())) e->accept();
  else e->ignore();
}

void GrandPiano_Cl::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  // ShowKey reports hovering only; a move with a button held does nothing.
  if (e->buttons() == Qt::NoButton) Event_MouseMove(p.x(), p.y());
}

void GrandPiano_Cl::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  Event_MouseUp(p.x(), p.y());
}
