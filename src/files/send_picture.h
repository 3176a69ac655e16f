#pragma once

#include <QStyledItemDelegate>

// Draws a list's cells as usual and then the Send picture, at its own size,
// 2 pixels in from the top left of every cell of the Send column: as an
// item's icon it would be squeezed into the icon's small square.
class SendPictureDelegate : public QStyledItemDelegate {
 public:
  SendPictureDelegate(int sendColumn, QObject* parent) : QStyledItemDelegate(parent), sendColumn_(sendColumn) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Where the picture goes in a cell.
  static QRect pictureRect(const QRect& cell);

 private:
  int sendColumn_;
};
