#pragma once

#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;
class QModelIndex;

// A name typed in place (into a field laid over a window, or into a list
// cell) ends on Return, Enter or Escape, and that key does nothing more. A
// line edit lets those keys go on to its window, where Return would also
// press the window's default button; these stop them where the edit is, so
// the default button acts only on a Return pressed while no edit is open.
namespace InPlaceEdit {

// Return, Enter or Escape.
bool endsEdit(const QKeyEvent& e);

// How an ending key ends the edit: Return and Enter keep what was typed,
// Escape gives it up.
enum class EditEnd { Keep, GiveUp };

// A field shown for an edit in place: an ending key runs `end` with how it
// ends the edit, and goes no further.
void stopEndingKeys(QLineEdit& field, std::function<void(EditEnd)> end);

// A list whose cells are edited in place: the cell's editor ends the edit as
// a list does (Return keeps the text, Escape drops it), and the key goes no
// further than the list.
void stopEndingKeys(QAbstractItemView& list);

// Opens the editor of a program-name cell (the cell must be editable) with
// the name, its padding removed, selected: what is typed replaces it, and
// at most the 16 characters a name holds can be typed, so the cell never
// shows more than is stored. Returns the editor, or null when none opened.
QLineEdit* openNameEditor(QAbstractItemView& list, const QModelIndex& cell);

}  // namespace InPlaceEdit
