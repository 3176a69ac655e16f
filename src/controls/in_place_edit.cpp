#include "controls/in_place_edit.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

namespace {

// Takes the ending keys that reach the widget it watches.
class EndingKeys : public QObject {
 public:
  EndingKeys(QWidget& watched, std::function<void(InPlaceEdit::EditEnd)> end)
      : QObject(&watched), end_(std::move(end)) {
    watched.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !InPlaceEdit::endsEdit(*static_cast<QKeyEvent*>(e))) return false;
    e->accept();
    const bool giveUp = static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
    if (end_) end_(giveUp ? InPlaceEdit::EditEnd::GiveUp : InPlaceEdit::EditEnd::Keep);
    return true;
  }

 private:
  std::function<void(InPlaceEdit::EditEnd)> end_;
};

}  // namespace

namespace InPlaceEdit {

bool endsEdit(const QKeyEvent& e) {
  return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter || e.key() == Qt::Key_Escape;
}

void stopEndingKeys(QLineEdit& field, std::function<void(EditEnd)> end) { new EndingKeys(field, std::move(end)); }

// A cell's editor lives in the viewport, which gets keys only from it (the
// list itself holds the focus otherwise): the key is caught there once the
// editor and its delegate have taken it.
void stopEndingKeys(QAbstractItemView& list) { new EndingKeys(*list.viewport(), nullptr); }

QLineEdit* openNameEditor(QAbstractItemView& list, const QModelIndex& cell) {
  constexpr int NameLength = 16;
  list.edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(list.indexWidget(cell));
  if (!editor) return nullptr;
  QString name = editor->text();
  while (name.endsWith(QLatin1Char(' '))) name.chop(1);
  editor->setMaxLength(NameLength);
  editor->setText(name.left(NameLength));
  editor->selectAll();
  return editor;
}

}  // namespace InPlaceEdit
