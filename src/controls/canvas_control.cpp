/*
 * Holds an off-screen image of the widget's size that all drawing goes into, through a
 * PainterCanvas that is teed to the recorder when one is set; paint events only copy that image to
 * the screen. requestRepaint clears the image and runs eventPaint, drawNow paints over it, and a
 * size change rebuilds it with a full redraw. Mouse events are filtered so a gesture whose first
 * press was declined never delivers its moves or release.
 */
#include "controls/canvas_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

CanvasControl::CanvasControl(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// A zero-sized widget gets a null image and no drawing; otherwise a new image triggers a full
// redraw.
void CanvasControl::ensureBacking() {
  if (backing_.size() == size() && !backing_.isNull()) return;
  if (width() <= 0 || height() <= 0) {
    backing_ = QImage();
    return;
  }
  backing_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  backing_.fill(Qt::transparent);
  requestRepaint();
}

void CanvasControl::requestRepaint() {
  if (backing_.size() != size() || backing_.isNull()) {
    if (width() <= 0 || height() <= 0) return;
    backing_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  }
  backing_.fill(Qt::transparent);
  // The recorder gets an Erase too, so its calls mark where each full face begins.
  if (recorder) recorder->erase();
  drawNow([this](Canvas& g) { eventPaint(g); });
}

void CanvasControl::drawNow(const std::function<void(Canvas&)>& draw) {
  if (backing_.size() != size() || backing_.isNull()) {
    if (width() <= 0 || height() <= 0) return;
    backing_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    backing_.fill(Qt::transparent);
  }
  {
    // The painter is closed at the block's end, before update() schedules the copy to the screen.
    QPainter p(&backing_);
    PainterCanvas picture(p);
    if (recorder) {
      TeeCanvas both(picture, *recorder);
      draw(both);
    } else {
      draw(picture);
    }
  }
  update();
}

bool CanvasControl::isContextClick(const QMouseEvent* e) {
  return e->button() == Qt::RightButton;
}

// Floored, not truncated: x 12.7 gives 12, and x -0.3 gives -1.
QPoint CanvasControl::eventPoint(const QMouseEvent* e) {
  const QPointF p = e->position();
  return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

bool CanvasControl::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(e);
      // A press is the first one when no button other than this one is held, so a right press
      // during a left drag leaves pressTaken_ as the left press set it.
      const bool first = (m->buttons() & ~m->button()) == Qt::NoButton;
      const bool handled = QWidget::event(e);
      // only the press that starts a gesture decides whether it is captured
      if (first) pressTaken_ = m->isAccepted();
      return handled;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      const bool taken = pressTaken_;
      // The flag clears only when every button is up; an untaken release is marked ignored but
      // reported as handled, so no handler sees it.
      if (m->buttons() == Qt::NoButton) pressTaken_ = false;
      if (!taken) {
        e->ignore();
        return true;
      }
      return QWidget::event(e);
    }
    case QEvent::MouseMove:
      if (static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton && !pressTaken_) {
        e->ignore();
        return true;
      }
      return QWidget::event(e);
    default:
      return QWidget::event(e);
  }
}

void CanvasControl::paintEvent(QPaintEvent*) {
  ensureBacking();
  if (backing_.isNull()) return;
  QPainter p(this);
  p.drawImage(0, 0, backing_);
}

void CanvasControl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ensureBacking();
}
