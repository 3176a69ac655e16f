#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTableWidget>
#include <functional>
#include <optional>

// The Snapshots window's list: "No.", "Program", "Category" and "Send"
// columns under headings, rows banded light blue and white down to the
// bottom of the list, the send picture in every row's Send cell, thin dotted
// lines between the columns. One row selectable, none required; never
// sorted, never dragged. Its owner decides what a click does and which
// Program cell may be typed into.
class SnapGrid : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr int RowHeight = 20;
  static constexpr int NumberWidth = 38;
  static constexpr int NameWidth = 160;
  static constexpr int SendWidth = 55;
  static constexpr int NameColumn = 1;
  static constexpr int CategoryColumn = 2;
  static constexpr int SendColumn = 3;
  static constexpr unsigned EvenRowColour = 0xF1F6FE;
  static constexpr unsigned OddRowColour = 0xFFFFFF;

  explicit SnapGrid(QWidget* parent = nullptr);

  // The selected row, -1 with none.
  int selectedRow() const;
  // The number in a row's "No." cell; nothing for a row the list lacks.
  std::optional<int> numberAt(int row) const;
  QRect cellRect(int row, int column) const;

  // Rewrites a row's three texts (the row must exist).
  void setRowTexts(int row, const QString& number, const QString& name, const QString& category);
  // Whether the row's Program cell can be typed into; making it editable
  // opens it for typing at once.
  void setNameEditable(int row, bool editable);
  bool isNameEditable(int row) const;
  // The row colour the band gives, as 0xRRGGBB.
  static unsigned bandColour(int row) { return row % 2 == 0 ? EvenRowColour : OddRowColour; }

  // (row, column, contextual) -> true: the list does nothing more with the
  // press. Row -1 for a press below the last row.
  std::function<bool(int row, int column, bool contextual)> cellClick;
  std::function<void(QPoint globalPos)> contextMenu;
  std::function<void()> doubleClicked;
  // Every change of a Program cell's text while it is typed into.
  std::function<void(int row, int column, const QString& text)> cellTextChanged;
  // Typing into a cell ended (Return, Escape, a click elsewhere).
  std::function<void()> cellLostFocus;
  // The list itself lost the keyboard focus to another widget.
  std::function<void()> lostFocus;
  // The selected row changed (by the user or by code).
  std::function<void()> selectionChanged;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyboardSearch(const QString&) override {}
};
