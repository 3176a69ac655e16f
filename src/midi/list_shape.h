#pragma once

#include <vector>

class QListView;
class QTableView;
class QTreeView;

// The shape every owner-drawn list of the program shares. It lives in midi/,
// the lowest Qt folder, because the MIDI setup window's port lists follow it
// as much as the program lists of the windows above.
namespace ListShape {

// The width of the one column that takes what the others leave.
inline constexpr int Fill = -1;

// Rows exactly this many pixels high. Qt raises a default row height below
// the header's own minimum (its font's height and margins) to that minimum,
// so the minimum is lowered first.
void setRowHeight(QTableView& list, int height);

// The columns at these widths (as given, also below the header font's own
// minimum, which Qt would otherwise raise them to), the Fill column taking
// the width the others leave in the list: so the columns fit beside the
// vertical scroll bar, refitted whenever the list or a column changes width
// (the scroll bar coming or going included). And the list never scrolls
// sideways: a click on a cell that does not fit cannot move the first
// column out of sight. Called again, the new widths hold.
void setColumns(QTableView& list, const std::vector<int>& widths);
void setColumns(QTreeView& list, const std::vector<int>& widths);
// The width a cell's text has in a column: the column less its grid line and
// the text margins the style keeps on both sides.
int textRoom(const QTableView& list, int column);
// A list of one column without a heading, whose rows already take its width
// beside the scroll bar: it never scrolls sideways either.
void setSingleColumn(QListView& list);

}  // namespace ListShape
