#pragma once

#include <functional>
#include <string_view>

// A program stores only its category NUMBER; the name it shows is read from
// PROG_Lib_Module::CatLabel. Every view that shows a name keeps the text it
// read (a label, a list row), so a name changed while views are open is
// changed here: rename() writes the table and then tells every listening
// view, which shows the names again from the table. A view that shows
// category names listens for as long as it exists.
namespace CategoryNames {

// Gives category `category` (0..255) the name; a line break or any other
// control byte becomes a blank (a name is one line of the settings file).
// A number outside the table changes nothing and tells no one.
void rename(int category, std::string_view name);

// Called with the number of the renamed category.
using Listener = std::function<void(int category)>;
// Returns the id that stopListening() takes; an empty listener is not kept (0).
int listen(Listener listener);
void stopListening(int id);

}  // namespace CategoryNames
