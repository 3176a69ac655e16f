#pragma once

#include <QString>
#include <string_view>

namespace NameText {

// A name the instrument keeps as single bytes (a program's 16, a category's)
// as every window shows it: each byte is one character (Latin-1), so a byte
// above 127 is a letter of its own and never the start of a UTF-8 sequence;
// control bytes show as blanks (BankTexts::shownName). A status line built
// as std::string takes the name as this text's UTF-8.
QString shown(std::string_view bytes);

}  // namespace NameText
