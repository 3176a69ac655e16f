/*
 * Converts programs into fixed-size template records and keeps them in the shared optional list
 * Seq_Module::SEQ_COL. recordOf builds a record, nameOf and stepsOf read one back, and the list
 * helpers create, clear, fill and count the list on demand.
 */
#include "core/sequencer/sequence_templates.h"

#include <cstdio>

#include "core/state/declaration_module.h"

namespace SequenceTemplates {

Record recordOf(const Doruz_program* program) {
  Record r{};
  // An absent or incomplete program still yields a record: its name is 16 blanks and every other
  // byte stays zero.
  const bool whole = program && program->isComplete();
  for (size_t i = 0; i < Doruz_program::NameLength; ++i)
    r[NameOffset + i] = whole ? program->byte(Doruz_program::NamePos + i) : static_cast<uint8_t>(' ');
  if (!whole) return r;
  for (size_t i = 0; i < Doruz_program::StepCount; ++i) r[StepsOffset + i] = program->byte(Doruz_program::StepsPos + i);
  r[Byte91Offset] = static_cast<uint8_t>(program->BPM1());
  r[Byte92Offset] = static_cast<uint8_t>(program->ClockDiv1());
  return r;
}

std::string nameOf(const Record& record) {
  return std::string(record.begin() + NameOffset, record.begin() + NameOffset + Doruz_program::NameLength);
}

std::array<int, 64> stepsOf(const Record& record) {
  std::array<int, 64> steps{};
  for (size_t k = 0; k < steps.size(); ++k) steps[k] = record[StepsOffset + k];
  return steps;
}

// emplace swaps any existing list for an empty one, whereas ensureList keeps an existing list.
void clearList() { Seq_Module::SEQ_COL.emplace(); }

void ensureList() {
  if (!Seq_Module::SEQ_COL) Seq_Module::SEQ_COL.emplace();
}

void append(const Record& record) {
  ensureList();
  Seq_Module::SEQ_COL->push_back(record);
}

size_t count() { return Seq_Module::SEQ_COL ? Seq_Module::SEQ_COL->size() : 0; }

std::vector<Record> bankTemplates(int bank) {
  std::vector<Record> out;
  if (bank < 0 || bank > 2) return out;
  // A null slot gives a blank record, so a valid bank always yields one record per slot.
  for (const ProgramRef& p : Declaration_Module::EVL_PROG[static_cast<size_t>(bank)]) out.push_back(recordOf(p.get()));
  return out;
}

std::string rowNumber(size_t rowCountBefore) {
  char text[24];
  // The number is one more than the rows already listed, zero-padded to three digits: 0 gives
  // "001" and 999 gives "1000".
  std::snprintf(text, sizeof text, "%03zu", rowCountBefore + 1);
  return text;
}

}  // namespace SequenceTemplates
