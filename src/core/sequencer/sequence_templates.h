#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/program/doruz_program.h"
#include "core/state/seq_module.h"

// Sequence templates: the step pattern of a program with its name, as the
// templates window lists them (Seq_Module::SEQ_COL) and the template file
// carries them. Bytes 80 and 81 take program bytes 91 and 92 and travel into
// files and back; applying a template sets only the 64 steps.
namespace SequenceTemplates {

using Record = Seq_Module::SequenceTemplateRecord;
inline constexpr size_t NameOffset = 0;
inline constexpr size_t StepsOffset = 16;
inline constexpr size_t Byte91Offset = 80;
inline constexpr size_t Byte92Offset = 81;

// The template of a program; a missing or incomplete program gives a blank
// name and zero steps.
Record recordOf(const Doruz_program* program);
// The 16 name bytes as stored (trailing blanks kept).
std::string nameOf(const Record& record);
std::array<int, 64> stepsOf(const Record& record);

// The list: replaced by a new empty one, or created empty when absent.
void clearList();
void ensureList();
void append(const Record& record);
size_t count();
// The 128 templates of bank 0..2 (A..C), in program order.
std::vector<Record> bankTemplates(int bank);

// The "No." column: at least three digits ("001", "128", "1000").
std::string rowNumber(size_t rowCountBefore);

}  // namespace SequenceTemplates
