/*
 * Paints the Send picture over a normally drawn Send cell and gives where it lands, 2 pixels in
 * from the cell's top left.
 */
#include "files/send_picture.h"

#include <QPainter>

#include "base/resources/pictures.h"

void SendPictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (index.column() == sendColumn_) painter->drawPixmap(pictureRect(option.rect).topLeft(), AppResources::SendPh_up());
}

QRect SendPictureDelegate::pictureRect(const QRect& cell) {
  // Sized by the pixmap's device-independent size, so it keeps its logical size on high-density
  // screens.
  return QRect(cell.topLeft() + QPoint(2, 2), AppResources::SendPh_up().deviceIndependentSize().toSize());
}
