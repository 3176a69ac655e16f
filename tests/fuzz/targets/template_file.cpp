// libFuzzer options: -max_len=20000
// The sequence-template file: a file is either refused with a message and
// gives no template, or gives whole templates that save back to the same
// templates.
#include "core/files/data_framing.h"
#include "core/files/template_file.h"
#include "core/sequencer/sequence_templates.h"
#include "fuzz_target.h"

namespace F = ZIZ_FileL_Module;
namespace ST = SequenceTemplates;

CORVANTA_FUZZ_TARGET(template_file, nullptr) {
  const F::TemplateFileRead read = F::readTemplateFile(input);
  FUZZ_CHECK(read.ok == read.message.empty());
  if (!read.ok) {
    FUZZ_CHECK(read.records.empty());
    return;
  }
  FUZZ_CHECK(read.records.size() * Seq_Module::TemplateRecordSize + 2 * F::MarkerLength <= input.size());
  for (const auto& record : read.records) {
    FUZZ_CHECK(ST::nameOf(record).size() == ST::StepsOffset - ST::NameOffset);
    const auto steps = ST::stepsOf(record);
    for (size_t k = 0; k < steps.size(); ++k) FUZZ_CHECK(steps[k] == record[ST::StepsOffset + k]);
  }
  const F::TemplateFileBuild saved = F::buildTemplateFile(&read.records);
  if (read.records.empty()) {
    FUZZ_CHECK(saved.content.empty() && !saved.message.empty());
    return;
  }
  const F::TemplateFileRead again = F::readTemplateFile(saved.content);
  FUZZ_CHECK(again.ok && again.records == read.records);
}
