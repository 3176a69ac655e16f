/*
 * Small controls of the bank manager that pass presses, releases, program drops and focus changes
 * on to std::function callbacks the owner sets. Each callback is checked before it is called, so
 * one left unset is skipped. Where a control is one of an array, its callback gets the control's
 * fixed index. Drag handlers accept only drags whose data carries a program marker, always as a
 * copy. A drop's callback is queued, so the owner handles it only after the drag's own event loop
 * has returned.
 */
#include "librarian/mbank_controls.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "banks/program_drag.h"
#include "controls/canvas.h"

namespace {

// A program drag is taken; text or files from elsewhere are not.
bool takesDrop(QDropEvent* e) {
  // An empty marker means the data holds no program drag, so the event is ignored and the label
  // refuses the drop.
  if (ProgramDrag::marker(e->mimeData()).isEmpty()) {
    e->ignore();
    return false;
  }
  // The drop is taken as a copy, never as a move.
  e->setDropAction(Qt::CopyAction);
  e->accept();
  return true;
}

}  // namespace

CategoryNameLabel::CategoryNameLabel(int i, QWidget* parent) : QLabel(parent), index(i) {
  setAcceptDrops(true);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The label starts in its resting state: plain 12-point text in black, the same colour
  // leaveEvent restores.
  setCurrent(false);
  setColour("#000000");
}

void CategoryNameLabel::setCurrent(bool current) {
  setFont(controlFont(QStringLiteral("System"), current ? 13 : 12, current));
}

void CategoryNameLabel::setColour(const char* colour) {
  setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
}

void CategoryNameLabel::enterEvent(QEnterEvent* e) {
  setColour("#000080");
  QLabel::enterEvent(e);
}

void CategoryNameLabel::leaveEvent(QEvent* e) {
  setColour("#000000");
  QLabel::leaveEvent(e);
}

void CategoryNameLabel::mousePressEvent(QMouseEvent* e) {
  // The press is accepted whether or not a callback is set, so it never reaches the parent widget.
  if (pressed) pressed(index);
  e->accept();
}

void CategoryNameLabel::dragEnterEvent(QDragEnterEvent* e) { takesDrop(e); }
void CategoryNameLabel::dragMoveEvent(QDragMoveEvent* e) { takesDrop(e); }

void CategoryNameLabel::dropEvent(QDropEvent* e) {
  // takesDrop only checked the marker, so it is read again here to be passed to the owner.
  if (!takesDrop(e) || !markerDropped) return;
  const QString marker = ProgramDrag::marker(e->mimeData());
  // handled after the drag's own loop has ended
  QMetaObject::invokeMethod(
      this, [this, marker] { markerDropped(index, marker); }, Qt::QueuedConnection);
}

CategoryCountLabel::CategoryCountLabel(int i, QWidget* parent) : QLabel(QStringLiteral("-"), parent), index(i) {
  setAlignment(Qt::AlignCenter);
  setFont(controlFont(QStringLiteral("System"), 11, false));
  setStyleSheet(QStringLiteral("color: #000000;"));
}

void CategoryCountLabel::mousePressEvent(QMouseEvent* e) {
  if (pressed) pressed(index);
  e->accept();
}

CategoryMarker::CategoryMarker(QWidget* parent) : QWidget(parent) { setFixedSize(10, 10); }

void CategoryMarker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath triangle;
  triangle.moveTo(1, 1);
  triangle.lineTo(9, 5);
  triangle.lineTo(1, 9);
  triangle.closeSubpath();
  p.fillPath(triangle, QColor(0x40, 0x40, 0x40));
}

void CategoryMarker::mousePressEvent(QMouseEvent* e) { e->accept(); }

void CategoryMarker::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  // A release outside the 10x10 square cancels the click, as it would on a button, even though the
  // press was accepted.
  if (released && rect().contains(e->position().toPoint())) released();
}

void CategoryNameField::focusInEvent(QFocusEvent* e) {
  // The base handler runs first, so the field's own focus state is current before the owner hears
  // of it.
  QLineEdit::focusInEvent(e);
  if (gotFocus) gotFocus();
}

void CategoryNameField::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (lostFocus) lostFocus();
}
