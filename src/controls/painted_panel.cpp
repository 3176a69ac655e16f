/*
 * Keeps the panel's drawing in backing_, and paintEvent only copies it to the screen. dirty_
 * starts true and a resize sets it again; the next paint, or a call to backing(), then runs
 * repaintPanel. That fills the picture with the window colour and calls Event_Paint. drawOnPanel
 * draws into the picture only when it is current; otherwise it just asks for an update, and the
 * full paint covers the change. While recorder is set, each drawing also goes to it through a
 * TeeCanvas.
 */
#include "controls/painted_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

#include "controls/control_links.h"

// The default handlers take nothing, so a panel that overrides none gets no drags or release.
bool PaintedPanel::Event_MouseDown(int, int, bool) { return false; }
void PaintedPanel::Event_MouseDrag(int, int) {}
void PaintedPanel::Event_MouseUp(int, int) {}
bool PaintedPanel::Event_MouseWheel(int, int, int, int) { return false; }

void PaintedPanel::repaintPanel() {
  // A panel with no area drops its picture, and paintEvent then draws nothing.
  if (width() <= 0 || height() <= 0) {
    backing_ = QImage();
    dirty_ = false;
    return;
  }
  if (backing_.size() != size()) backing_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  backing_.fill(palette().color(QPalette::Window));
  {
    QPainter p(&backing_);
    PainterCanvas canvas(p);
    if (recorder) {
      // The recorder is erased before a full paint, while drawOnPanel adds to it without erasing.
      recorder->erase();
      TeeCanvas both(canvas, *recorder);
      Event_Paint(both);
    } else {
      Event_Paint(canvas);
    }
  }
  dirty_ = false;
  update();
}

const QImage& PaintedPanel::backing() {
  if (dirty_) repaintPanel();
  return backing_;
}

void PaintedPanel::drawOnPanel(const std::function<void(Canvas&)>& draw, const QRect& area) {
  if (!dirty_ && !backing_.isNull()) {
    QPainter p(&backing_);
    PainterCanvas canvas(p);
    if (recorder) {
      TeeCanvas both(canvas, *recorder);
      draw(both);
    } else {
      draw(canvas);
    }
  }
  update(area);
}

void PaintedPanel::paintEvent(QPaintEvent* e) {
  if (dirty_) repaintPanel();
  if (backing_.isNull()) return;
  QPainter p(this);
  // Source mode copies the picture's pixels as they are instead of blending them over what lies
  // beneath.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& r : e->region()) p.drawImage(r, backing_, r);
}

void PaintedPanel::resizeEvent(QResizeEvent*) { dirty_ = true; }

void PaintedPanel::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // A right-button press goes in as contextual, and pressTracked_ keeps the handler's answer for
  // the drag and release.
  pressTracked_ = Event_MouseDown(p.x(), p.y(), e->button() == Qt::RightButton);
  e->accept();
}

void PaintedPanel::mouseMoveEvent(QMouseEvent* e) {
  if (!pressTracked_ || e->buttons() == Qt::NoButton) return;
  const QPoint p = e->position().toPoint();
  Event_MouseDrag(p.x(), p.y());
}

void PaintedPanel::mouseReleaseEvent(QMouseEvent* e) {
  if (!pressTracked_) return;
  pressTracked_ = false;
  const QPoint p = e->position().toPoint();
  Event_MouseUp(p.x(), p.y());
}

void PaintedPanel::wheelEvent(QWheelEvent* e) {
  const QPoint p = e->position().toPoint();
  if (Event_MouseWheel(p.x(), p.y(), e->angleDelta().x(), wheelDownDelta(e->angleDelta()))) e->accept();
  else e->ignore();
}
