#pragma once

#include <string_view>

// A program drag between the bank manager's lists and the genetics window's
// lists carries no program data: only one of these marker texts, under the
// program's own private data type. The programs travel beside it, copied
// when the drag starts, in Declaration_Module::drag_prg
// (Program_Module::DragProgram). A target reads the marker to know what it got.
namespace DragMarker {

inline constexpr std::string_view DataType = "Panel";

inline constexpr std::string_view BankPreset = "Bank Preset";      // the bank manager's bank list
inline constexpr std::string_view LibPanel = "Lib Panel";          // the bank manager's library list
inline constexpr std::string_view TopOffspring = "Top Offspring";  // the genetics window's top offspring
inline constexpr std::string_view TheKid = "The Kid";              // the genetics window's offspring

}  // namespace DragMarker
