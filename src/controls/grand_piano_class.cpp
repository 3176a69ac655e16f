/*
 * Draws the keyboard from per-semitone pictures in an up and a down state, and turns presses and
 * drags into Key_ON and Key_OFF. InitializeMe fills kLeft with each key's x and kIndex with its
 * semitone, and drawKey uses both to pick and place a picture. KON holds which keys show pressed.
 * Pressing or sliding onto a new key emits Key_ON and draws it down; the release draws every
 * pressed key up and emits Key_OFF for it. Drags count only while DragMe is set.
 */
#include "controls/grand_piano_class.h"

#include <QMouseEvent>

#include "base/resources/pictures.h"
#include "controls/control_geometry.h"

GrandPiano_Class::GrandPiano_Class(QWidget* parent) : CanvasControl(parent) {
  InitializeMe();
  setCursor(Qt::PointingHandCursor);
}

void GrandPiano_Class::InitializeMe() {
  Key_DN = {CONTROL_PIC(key_Cd), CONTROL_PIC(key_Sd), CONTROL_PIC(key_Dd), CONTROL_PIC(key_Sd), CONTROL_PIC(key_Ed),
            CONTROL_PIC(key_Fd), CONTROL_PIC(key_Sd), CONTROL_PIC(key_Gd), CONTROL_PIC(key_Sd), CONTROL_PIC(key_Ad),
            CONTROL_PIC(key_Sd), CONTROL_PIC(key_Bd), Pic{}};
  Key_UP = {CONTROL_PIC(key_Cu), CONTROL_PIC(key_Su), CONTROL_PIC(key_Du), CONTROL_PIC(key_Su), CONTROL_PIC(key_Eu),
            CONTROL_PIC(key_Fu), CONTROL_PIC(key_Su), CONTROL_PIC(key_Gu), CONTROL_PIC(key_Su), CONTROL_PIC(key_Au),
            CONTROL_PIC(key_Su), CONTROL_PIC(key_Bu), Pic{}};
  // Each octave is 126 pixels wide, so key 14 (octave 1, semitone 2) starts at 126 +
  // pianoSemitoneOffset(2). Octave 12 fills indices 144 to 155, but only 0 to 127 are ever drawn.
  for (int o = 0; o <= 12; ++o)
    for (int s = 0; s < 12; ++s) {
      kLeft[12 * o + s] = 126 * o + pianoSemitoneOffset(s);
      kIndex[12 * o + s] = s;
    }
}

void GrandPiano_Class::drawKey(Canvas& g, int key) const {
  // The thirteenth, empty picture in each array is never chosen, because kIndex holds only 0 to
  // 11.
  const Pic& pic = KON[key] ? Key_DN[kIndex[key]] : Key_UP[kIndex[key]];
  const QPixmap& p = pic.pixmap();
  g.picture(pic, p.rect(), QRect(QPoint(kLeft[key], 0), p.size()));
}

void GrandPiano_Class::PaintKeyALL(Canvas& g) const {
  // Keys starting at or beyond the right edge are skipped, so a narrow control shows only its
  // leftmost keys.
  for (int k = 0; k <= 127; ++k)
    if (kLeft[k] < width()) drawKey(g, k);
}

void GrandPiano_Class::PaintKeyALL() { requestRepaint(); }

void GrandPiano_Class::PaintKeyDN(int key) {
  if (key < 0 || key > 127) return;
  KON[key] = true;
  LastN = key;
  drawNow([this, key](Canvas& g) { drawKey(g, key); });
}

void GrandPiano_Class::PaintKeyUP(int key) {
  if (key < 0 || key > 127) return;
  KON[key] = false;
  LastN = -1;
  drawNow([this, key](Canvas& g) { drawKey(g, key); });
}

void GrandPiano_Class::ShowNote(int key, int velocity) {
  if (velocity > 0) PaintKeyDN(key);
  else PaintKeyUP(key);
}

void GrandPiano_Class::SetParamerStat(const QString& text) {
  drawNow([this, &text](Canvas& g) {
    // Clears the strip below the keys before writing. The key area ends at row 95, so the text
    // never covers a key.
    g.fillRect(QRect(0, 97, 300, 12), Backcolor);
    g.text(text, QPoint(10, 105), TextStyle{QString(), 10, false, rgb(0xFF9D3C)});
  });
}

int GrandPiano_Class::PianoZone(int x, int y) const { return pianoKeyAt(x, y); }

// Hits count only within the control's width and rows 0 to 95.
bool GrandPiano_Class::inside(int x, int y) const { return !(x < 0 || x > width() - 1 || y < 0 || y > 95); }

bool GrandPiano_Class::Event_MouseDown(int x, int y, bool contextClick) {
  if (contextClick) return false;
  if (!inside(x, y)) return false;
  xqx = x;
  const int key = PianoZone(x, y);
  if (key < 0 || key > 127) return false;
  // Pressing the key already held (LastN) emits nothing more.
  if (key != LastN) {
    emit Key_ON(key);
    PaintKeyDN(key);
  }
  return true;
}

void GrandPiano_Class::Event_MouseDrag(int x, int y) {
  // Drags are ignored unless DragMe is set, and so are moves that stay on the same x.
  if (!DragMe || x == xqx) return;
  if (!inside(x, y)) return;
  xqx = x;
  const int key = PianoZone(x, y);
  // LastN holds the last key drawn down, so sliding within one key emits Key_ON once. Keys slid
  // past stay down until the release.
  if (key != LastN && key >= 0 && key <= 127) {
    emit Key_ON(key);
    PaintKeyDN(key);
  }
}

void GrandPiano_Class::Event_MouseUp(int, int) {
  for (int k = 0; k <= 127; ++k) {
    if (!KON[k]) continue;
    // Each key is drawn up before its Key_OFF is emitted.
    PaintKeyUP(k);
    emit Key_OFF(k);
  }
  xqx = -1;
}

void GrandPiano_Class::mousePressEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  if (Event_MouseDown(p.x(), p.y(), isContextClick(e))) e->accept();
  else e->ignore();
}

void GrandPiano_Class::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() == Qt::NoButton) return;
  const QPoint p = eventPoint(e);
  Event_MouseDrag(p.x(), p.y());
}

void GrandPiano_Class::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = eventPoint(e);
  Event_MouseUp(p.x(), p.y());
}
