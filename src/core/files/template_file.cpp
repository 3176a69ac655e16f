/*
 * Converts between the template list and its framed file. readTemplateFile takes the bytes between
 * DataStart and DataEnd, checks that they form whole records, and copies them one by one.
 * buildTemplateFile puts the markers around the records of a list, and Save_Sequence_Templates
 * passes it Seq_Module::SEQ_COL.
 */
#include "core/files/template_file.h"

#include <algorithm>

#include "core/files/data_framing.h"

namespace ZIZ_FileL_Module {
namespace {

constexpr size_t RecordSize = Seq_Module::TemplateRecordSize;

// Both markers in order with nothing between them: a file of no template.
bool emptyFrame(std::span<const uint8_t> data) {
  const auto s = std::search(data.begin(), data.end(), DataStart.begin(), DataStart.end());
  if (s == data.end()) return false;
  const auto rest = s + static_cast<std::ptrdiff_t>(DataStart.size());
  return static_cast<size_t>(data.end() - rest) >= DataEnd.size() && std::equal(DataEnd.begin(), DataEnd.end(), rest);
}

}  // namespace

TemplateFileRead readTemplateFile(std::span<const uint8_t> data) {
  TemplateFileRead result;
  const Bytes payload = GET_DATA_FROM_FILE(DataStart, DataEnd, data);
  // An empty payload means either missing markers or an empty frame; only the empty frame is
  // accepted, and it gives a read with no records.
  if (payload.empty() && !emptyFrame(data)) {
    result.message =
        "This file holds no sequence templates: the markers that frame them are missing. "
        "The template list was left as it was.";
    return result;
  }
  // For example, 165 bytes of data leave 1 byte over 82, so the file is refused before any record
  // is made.
  if (payload.size() % RecordSize != 0) {
    result.message = "The templates in this file are not whole " + std::to_string(RecordSize) + "-byte templates (" +
                     std::to_string(payload.size()) +
                     " bytes of template data); the file may be damaged. The template list was left as it was.";
    return result;
  }
  // Records are copied in file order, each one taking the next 82 bytes.
  for (size_t at = 0; at < payload.size(); at += RecordSize) {
    Seq_Module::SequenceTemplateRecord r{};
    std::copy_n(payload.begin() + static_cast<std::ptrdiff_t>(at), RecordSize, r.begin());
    result.records.push_back(r);
  }
  result.ok = true;
  return result;
}

TemplateFileBuild buildTemplateFile(const std::vector<Seq_Module::SequenceTemplateRecord>* list) {
  TemplateFileBuild build;
  if (!list) return build;
  if (list->empty()) {
    build.message = "Nothing to save.";
    return build;
  }
  build.content.assign(DataStart.begin(), DataStart.end());
  for (const auto& r : *list) build.content.insert(build.content.end(), r.begin(), r.end());
  build.content.insert(build.content.end(), DataEnd.begin(), DataEnd.end());
  return build;
}

TemplateFileBuild Save_Sequence_Templates() {
  // When SEQ_COL holds no list, a null pointer is passed, and the result has neither content nor
  // message.
  return buildTemplateFile(Seq_Module::SEQ_COL ? &*Seq_Module::SEQ_COL : nullptr);
}

}  // namespace ZIZ_FileL_Module
