#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/program/doruz_program.h"
#include "core/state/seq_module.h"

// The sequence-template file (".m_s"): "Doruz  Data >", the 82-byte templates
// in list order, "< Doruz  Data"; 26 + 82 x N bytes.
namespace ZIZ_FileL_Module {

struct TemplateFileRead {
  bool ok = false;
  std::vector<Seq_Module::SequenceTemplateRecord> records;
  std::string message;  // for the user when !ok
};

// Reads a whole template file. A file without both markers in order, or
// whose content is not a whole number of 82-byte templates, is refused with
// a message; nothing is read from it then.
TemplateFileRead readTemplateFile(std::span<const uint8_t> data);

struct TemplateFileBuild {
  Bytes content;        // empty: nothing to save
  std::string message;  // for the user when there is nothing to save
};
// The file of a template list; an absent list gives nothing and no message,
// an empty one "Nothing to save.".
TemplateFileBuild buildTemplateFile(const std::vector<Seq_Module::SequenceTemplateRecord>* list);
// The file of Seq_Module::SEQ_COL.
TemplateFileBuild Save_Sequence_Templates();

}  // namespace ZIZ_FileL_Module
