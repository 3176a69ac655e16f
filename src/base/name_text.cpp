/*
 * Turns a name the instrument keeps as bytes into display text, one Latin-1 character per byte,
 * after BankTexts::shownName.
 */
#include "base/name_text.h"

#include <string>

#include "core/banks/bank_texts.h"

namespace NameText {

QString shown(std::string_view bytes) {
  const std::string text = BankTexts::shownName(bytes);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace NameText
