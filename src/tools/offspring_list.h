#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QMimeData;

// One row of an offspring list: the number that names the program (kid k is
// number k + 1, top offspring entry e is e + 1) and its name. The number,
// not the row's position, says which program a row holds, since a press on
// a heading re-sorts the rows.
struct OffspringRow {
  int number = 0;
  QString name;
};

class OffspringModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  OffspringModel(QString nameHeading, uint32_t textColour, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Column 0 by number, column 1 by name; the selection stays on its program.
  void sort(int column, Qt::SortOrder order) override;

  void setRows(std::vector<OffspringRow> rows);
  void appendRow(OffspringRow row);
  const OffspringRow* row(int r) const;
  void setSelectedRow(int r);
  // Names wider than the room (pixels) in the list's font get a fitted font
  // of their own, so that each is drawn whole.
  void fitNames(const QFont& font, int room);

  // "001".."999", then "1000" and on.
  static QString numberText(int number);

 private:
  QString nameHeading_;
  uint32_t textColour_;
  std::vector<OffspringRow> rows_;
  int selected_ = -1;
  QFont nameFont_;
  int nameRoom_ = 0;
};

// The genetics window's Kids and top offspring lists: "No." and a name
// column under headings (a name of wide letters drawn whole at a smaller,
// narrower size), white-on-black rows in the list's colour, one row
// selectable, rows dragged out as programs, and (where the owner installs
// dropObject) program drops taken in. Typed letters go on to the window,
// where they play notes; the arrow keys move the selection.
class OffspringList : public QTableView {
  Q_OBJECT
 public:
  static constexpr int RowHeight = 16;
  static constexpr int HeadingHeight = 18;

  OffspringList(const QString& nameHeading, uint32_t textColour, QWidget* parent = nullptr);

  OffspringModel& rows() { return model_; }
  const OffspringModel& rows() const { return model_; }
  int rowCount() const { return model_.rowCount(); }
  int selectedRow() const;
  // The number in the "No." cell of a row.
  std::optional<int> numberAt(int row) const;
  QRect cellRect(int row, int column) const;
  // Kept across refills of the rows; the name column takes the rest of the
  // list's width, so the list never scrolls sideways.
  void setNumberWidth(int width);

  // What a press on a heading does: tells headerPressed, re-sorts by that
  // column (the other way on the next press), then tells sorted.
  void sortByHeading(int column);

  std::function<void()> selectionChanged;
  std::function<void(int column)> headerPressed;
  std::function<void()> sorted;
  std::function<void()> mouseDown;
  // Fills the drag's data for a row; false refuses the drag.
  std::function<bool(int row, QMimeData& drag)> dragRow;
  // From now on the list takes drops carrying the program drag type and
  // hands each to the handler.
  void takeProgramDrops(std::function<void(const QMimeData& drag)> handler);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyboardSearch(const QString&) override {}
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  // Drops on the heading count too: an empty list is nothing but its heading.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool takesDrag(const QMimeData* data) const;
  std::function<void(const QMimeData& drag)> dropObject_;
  OffspringModel model_;
  Qt::SortOrder lastOrder_ = Qt::DescendingOrder;
  int lastColumn_ = -1;
  int numberWidth_ = 45;
};
