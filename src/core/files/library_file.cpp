#include "core/files/library_file.h"

#include <array>

#include "core/files/data_framing.h"
#include "core/files/single_program_file.h"
#include "core/files/sysex_file.h"
#include "core/library/library_store.h"
#include "core/sysex/ziz_midi_module.h"

namespace ZIZ_FileL_Module {
namespace {

namespace L = PROG_Lib_Module;

constexpr size_t Record = Doruz_program::ProgramDataSize;
constexpr size_t ShortestLibraryInput = 200;

void appendText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Adds records one by one, counting what full categories refused.
class Adder {
 public:
  void add(std::span<const uint8_t> record) {
    const int category = L::filedCategory(record[Doruz_program::CategoryPos]);
    count(L::addRecord(record), category);
  }
  void addTo(const Bytes& record, int category) {
    Doruz_program program;
    program.SetData(record);
    count(L::AddPresetToLibLg(program, category), category);
  }
  LibraryLoad result() const {
    LibraryLoad load{true, true, added_, {}};
    for (int c = 0; c < L::CategoryCount; ++c)
      if (const int n = refused_[static_cast<size_t>(c)]) {
        if (!load.message.empty()) load.message += '\n';
        load.message += L::notAddedMessage(n, c);
      }
    return load;
  }

 private:
  void count(L::Added result, int category) {
    if (result == L::Added::Yes) ++added_;
    if (result == L::Added::Full) ++refused_[static_cast<size_t>(L::filedCategory(category))];
  }
  int added_ = 0;
  std::array<int, L::CategoryCount> refused_{};
};

LibraryLoad refused(const std::string& message) { return {true, false, 0, message}; }

}  // namespace

LibraryFileRead readLibraryFile(std::span<const uint8_t> data) {
  LibraryFileRead read;
  const auto content = framedContent(LibrStart, LibrEnd, data);
  if (!content) {
    read.message = "This file is not a Doruz library: its \"Doruz  Libr\" markers are missing.";
    return read;
  }
  read.framed = true;
  if (content->empty()) {
    read.message = "This library file holds no programs.";
    return read;
  }
  if (content->size() % Record != 0) {
    read.message = "This library file is damaged: its " + std::to_string(content->size()) +
                   " bytes of programs are not a whole number of 256-byte programs. Nothing was loaded.";
    return read;
  }
  read.records.reserve(content->size() / Record);
  for (size_t at = 0; at < content->size(); at += Record) read.records.push_back(content->subspan(at, Record));
  read.ok = true;
  return read;
}

Bytes buildLibraryFile(std::span<const ProgramRef> records) {
  Bytes out;
  size_t whole = 0;
  for (const ProgramRef& p : records)
    if (p && p->isComplete()) ++whole;
  if (whole == 0) return out;
  out.reserve(2 * MarkerLength + whole * Record);
  appendText(out, LibrStart);
  for (const ProgramRef& p : records)
    if (p && p->isComplete()) out.insert(out.end(), p->Data()->begin(), p->Data()->end());
  appendText(out, LibrEnd);
  return out;
}

LibraryBuild Save_Library() {
  std::vector<ProgramRef> records;
  for (int c = 0; c < L::CategoryCount; ++c) {
    const auto& row = L::LIB_PRG[static_cast<size_t>(c)];
    records.insert(records.end(), row.begin(), row.end());
  }
  Bytes content = buildLibraryFile(records);
  if (content.empty()) return {{}, "Nothing to save."};
  return {std::move(content), {}};
}

LibraryLoad Load_Library_File(std::span<const uint8_t> data) {
  const LibraryFileRead read = readLibraryFile(data);
  if (!read.framed) return {};
  if (!read.ok) return refused(read.message);
  Adder adder;
  for (const auto& record : read.records) adder.add(record);
  return adder.result();
}

LibraryLoad Load_LibrarySysex_File(std::span<const uint8_t> data, const Ask& ask) {
  std::vector<Bytes> programs;
  for (const auto& message : SortSysexFile(data)) {
    // other messages (globals, another instrument's) may share a .syx file
    if (message.size() != ZIZ_MIDI_Module::ProgramDumpSize) continue;
    std::string why;
    auto program = programOfDump(message, &why);
    if (!program)
      return refused("Program dump " + std::to_string(programs.size() + 1) + " of this file is damaged (" + why +
                     "). Nothing was loaded.");
    programs.push_back(std::move(*program));
  }
  if (programs.empty()) return {};
  const int answer = ask ? ask(SortQuestion) : 0;
  if (answer != 1 && answer != 2) return {true, false, 0, {}};  // cancelled: nothing to tell
  Adder adder;
  for (const Bytes& program : programs) {
    if (answer == 1)
      adder.add(program);
    else
      adder.addTo(program, L::Cur_Cat);
  }
  return adder.result();
}

LibraryLoad Load_Program_Single_to_Lib(std::span<const uint8_t> data) {
  const SingleProgramRead read = readSingleProgramFile(data);
  if (!read.ok) return {};
  Adder adder;
  adder.add(read.program);
  return adder.result();
}

LibraryLoad Load_ProgramLibrary(std::span<const uint8_t> data, const Ask& ask) {
  if (data.size() < ShortestLibraryInput)
    return refused("This file is too short (" + std::to_string(data.size()) +
                   " bytes) to hold a Doruz program. Nothing was loaded.");
  if (LibraryLoad load = Load_Library_File(data); load.understood) return load;
  if (LibraryLoad load = Load_LibrarySysex_File(data, ask); load.understood) return load;
  if (LibraryLoad load = Load_Program_Single_to_Lib(data); load.understood) return load;
  return refused("This file is not a Doruz library, bank or program file. Nothing was loaded.");
}

std::string GetFileName(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  std::string name = cut == std::string::npos ? std::string() : path.substr(cut + 1);
  if (name.size() > 4 && name[name.size() - 4] == '.') name.resize(name.size() - 4);
  name.resize(Doruz_program::NameLength, ' ');
  return name;
}

}  // namespace ZIZ_FileL_Module
