#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>

// The bank manager's small controls of their own. Each one only tells its
// owner what happened, with its index where it is one of an array; the
// window's handlers decide what it means.

// A category name (MBANK.CatN): the text turns navy while the pointer is over
// it; a press and a dropped program drag go to the owner.
class CategoryNameLabel : public QLabel {
  Q_OBJECT
 public:
  CategoryNameLabel(int index, QWidget* parent);
  const int index;
  std::function<void(int index)> pressed;
  std::function<void(int index, const QString& marker)> markerDropped;
  // Plain size 12, or bold size 13 for the current category.
  void setCurrent(bool current);

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void setColour(const char* colour);
};

// A category's count (MBANK.CatNu): a press marks the category.
class CategoryCountLabel : public QLabel {
  Q_OBJECT
 public:
  CategoryCountLabel(int index, QWidget* parent);
  const int index;
  std::function<void(int index)> pressed;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

// The small triangle beside the current category (CatArr); a click on it,
// told on the release, starts renaming that category.
class CategoryMarker : public QWidget {
  Q_OBJECT
 public:
  explicit CategoryMarker(QWidget* parent);
  std::function<void()> released;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// The in-place category name field (EditCat): tells its owner when it gains
// and loses the keyboard focus.
class CategoryNameField : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> gotFocus;
  std::function<void()> lostFocus;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};
