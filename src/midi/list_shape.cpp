#include "midi/list_shape.h"

#include <QEvent>
#include <QHeaderView>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace {

// Keeps one list's fill column at the width the others leave, and its
// sideways scrolling at nothing. Owned by the list.
class ColumnFit : public QObject {
 public:
  static constexpr const char* Name = "columnFit";

  // Without a header, only the sideways scrolling is kept at nothing.
  ColumnFit(QAbstractItemView& list, QHeaderView* header)
      : QObject(&list), viewport_(list.viewport()), header_(header) {
    setObjectName(QLatin1String(Name));
    if (header_) {
      header_->setStretchLastSection(false);
      header_->setSectionResizeMode(QHeaderView::Fixed);
      header_->setMinimumSectionSize(0);
      viewport_->installEventFilter(this);
      connect(header_, &QHeaderView::sectionResized, this, [this](int column) {
        if (column != fill_) fit();
      });
      connect(header_, &QHeaderView::sectionCountChanged, this, [this] { fit(); });
    }

    // Scrolling a clicked cell "into view" moves the first column out of it,
    // and with no horizontal scroll bar nothing brings it back: no range.
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* bar = list.horizontalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [bar](int min, int max) {
      if (min != 0 || max != 0) bar->setRange(0, 0);
    });
    bar->setRange(0, 0);
  }

  void setWidths(const std::vector<int>& widths) {
    fill_ = -1;  // no refitting while the others are set
    int fill = -1;
    for (int c = 0; c < static_cast<int>(widths.size()) && header_ && c < header_->count(); ++c) {
      const int width = widths[static_cast<size_t>(c)];
      if (width == ListShape::Fill)
        fill = c;
      else
        header_->resizeSection(c, width);
    }
    fill_ = fill;
    fit();
  }

  void fit() {
    if (!header_ || !viewport_ || fill_ < 0 || fill_ >= header_->count()) return;
    int others = 0;
    for (int c = 0; c < header_->count(); ++c)
      if (c != fill_ && !header_->isSectionHidden(c)) others += header_->sectionSize(c);
    const int width = std::max(0, viewport_->width() - others);
    if (header_->sectionSize(fill_) != width) header_->resizeSection(fill_, width);
  }

 protected:
  // The viewport narrows when the vertical scroll bar appears, also while
  // the window is still being built or hidden: its own resize says so.
  // The viewport is kept, not asked of the list: the filter also sees the
  // events of the list's own destruction, when it is no list any more.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Resize && watched == viewport_) fit();
    return false;
  }

 private:
  QPointer<QWidget> viewport_;
  QPointer<QHeaderView> header_;
  int fill_ = -1;
};

void fit(QAbstractItemView& list, QHeaderView* header, const std::vector<int>& widths) {
  // one rule per list, found again by its name
  auto* rule = static_cast<ColumnFit*>(list.findChild<QObject*>(QLatin1String(ColumnFit::Name), Qt::FindDirectChildrenOnly));
  if (!rule) rule = new ColumnFit(list, header);
  rule->setWidths(widths);
}

}  // namespace

namespace ListShape {

void setRowHeight(QTableView& list, int height) {
  QHeaderView& rows = *list.verticalHeader();
  rows.setSectionResizeMode(QHeaderView::Fixed);
  rows.setMinimumSectionSize(height);
  rows.setDefaultSectionSize(height);
}

void setColumns(QTableView& list, const std::vector<int>& widths) { fit(list, list.horizontalHeader(), widths); }

void setColumns(QTreeView& list, const std::vector<int>& widths) { fit(list, list.header(), widths); }

void setSingleColumn(QListView& list) { fit(list, nullptr, {}); }

int textRoom(const QTableView& list, int column) {
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  return list.columnWidth(column) - (list.showGrid() ? 1 : 0) - 2 * margin;
}

}  // namespace ListShape
