/*
 * Reads and writes the library file and loads other kinds of file into the library. Saves collect
 * the whole records of one or more lists, put the library markers around them and hand the result
 * to a PutPiece callback in pieces of 4096 records. That callback either gathers the bytes in
 * memory or writes them to disk through WholeFile. Loads go through Adder, which adds each record
 * to the library store, counts records that were added and records a full category refused, and
 * builds the message. Load_ProgramLibrary tries the library, sysex and single-program readers in
 * that order and stops at the first one that sets `understood`.
 */
#include "core/files/library_file.h"

#include <algorithm>
#include <array>

#include "core/files/data_framing.h"
#include "core/files/program_bank_file.h"
#include "core/files/single_program_file.h"
#include "core/files/sysex_file.h"
#include "core/library/library_store.h"
#include "core/sysex/ziz_midi_module.h"

namespace ZIZ_FileL_Module {
namespace {

namespace L = PROG_Lib_Module;

// Each record is exactly this many bytes, so every content size and offset below is a multiple of
// it.
constexpr size_t Record = Doruz_program::ProgramDataSize;
// Inputs shorter than this are refused before any reader is tried.
constexpr size_t ShortestLibraryInput = 200;

void appendText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Adds records one by one, counting what full categories refused; takeBack()
// removes everything it added.
class Adder {
 public:
  // The category is read from the record's own category byte and is used only to count refusals;
  // addRecord decides where the record goes.
  void add(std::span<const uint8_t> record) {
    const int category = L::filedCategory(record[Doruz_program::CategoryPos]);
    count(L::addRecord(record), category);
  }
  // The record goes to the given category whatever its own byte says; it is wrapped in a
  // Doruz_program because AddPresetToLibLg takes a program.
  void addTo(const Bytes& record, int category) {
    Doruz_program program;
    program.SetData(record);
    count(L::AddPresetToLibLg(program, category), category);
  }
  // The counters are reset as well, so a result() taken afterwards reports nothing added.
  void takeBack() {
    marks_.cutBack();
    added_ = 0;
    refused_ = {};
  }
  // Even with refusals the load counts as understood and ok. The message gets one line per
  // category that had refusals, in category order. For example, 3 refused in category 2 and 1
  // refused in category 5 give two lines; with no refusals the message is empty.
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
  // Only Yes and Full are counted; any other Added result counts as neither added nor refused.
  void count(L::Added result, int category) {
    if (result == L::Added::Yes) ++added_;
    if (result == L::Added::Full) ++refused_[static_cast<size_t>(L::filedCategory(category))];
  }
  L::CategoryMarks marks_;
  int added_ = 0;
  std::array<int, L::CategoryCount> refused_{};
};

// Understood but not ok, so Load_ProgramLibrary stops trying readers and shows the message.
LibraryLoad refused(const std::string& message) { return {true, false, 0, message}; }

}  // namespace

// `framed` tells missing markers (the next reader is tried) apart from empty or damaged content
// (refused). The records are views into `data`, so the data must outlive the result. For example,
// 512 bytes of content give two records, while 300 bytes are refused because 300 % 256 = 44.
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

namespace {

// Uses the same test as putFileOf, so this count matches the records that get written.
size_t wholeRecords(std::span<const ProgramRef> records) {
  size_t n = 0;
  for (const ProgramRef& p : records)
    if (p && p->isComplete()) ++n;
  return n;
}

// Records gathered into pieces of this many before they are handed on.
constexpr size_t PieceRecords = 4096;

// The file of several lists of records in turn, handed to `put` a piece at a
// time; nothing when they hold no whole record (`whole` counts them).
size_t wholeRecordsIn(std::span<const std::span<const ProgramRef>> lists) {
  size_t whole = 0;
  for (const auto& list : lists) whole += wholeRecords(list);
  return whole;
}

// The start marker opens the first piece. A piece is handed on once it reaches 4096 × 256 =
// 1,048,576 bytes; the first piece only gets there at record 4096, because 13 + 4095 × 256 is
// still short of it. When put returns false the writing stops and no end marker is written. The
// end marker goes into the last piece, which may hold nothing else.
void putFileOf(std::span<const std::span<const ProgramRef>> lists, size_t whole, const WholeFile::PutPiece& put) {
  // No markers are written either, so an empty result means there is nothing to save.
  if (whole == 0) return;
  Bytes piece;
  piece.reserve(MarkerLength + std::min(whole, PieceRecords) * Record);
  appendText(piece, LibrStart);
  for (const auto& list : lists)
    for (const ProgramRef& p : list) {
      if (!p || !p->isComplete()) continue;
      piece.insert(piece.end(), p->Data()->begin(), p->Data()->end());
      if (piece.size() >= PieceRecords * Record) {
        if (!put(piece)) return;
        piece.clear();
      }
    }
  appendText(piece, LibrEnd);
  put(piece);
}

Bytes buildFrom(std::span<const std::span<const ProgramRef>> lists) {
  const size_t whole = wholeRecordsIn(lists);
  Bytes out;
  // The exact size of the file: with 3 records, 2 × 13 + 3 × 256 = 794 bytes.
  out.reserve(whole == 0 ? 0 : 2 * MarkerLength + whole * Record);
  // This callback always accepts, so every piece is collected.
  putFileOf(lists, whole, [&out](std::span<const uint8_t> piece) {
    out.insert(out.end(), piece.begin(), piece.end());
    return true;
  });
  return out;
}

// Views of the store's category lists in category order; they stay valid only while those lists
// are left unchanged.
std::array<std::span<const ProgramRef>, L::CategoryCount> libraryCategories() {
  std::array<std::span<const ProgramRef>, L::CategoryCount> categories;
  for (int c = 0; c < L::CategoryCount; ++c) categories[static_cast<size_t>(c)] = L::LIB_PRG[static_cast<size_t>(c)];
  return categories;
}

constexpr const char* NothingToSave = "Nothing to save.";

}  // namespace

Bytes buildLibraryFile(std::span<const ProgramRef> records) {
  const std::span<const ProgramRef> lists[] = {records};
  return buildFrom(lists);
}

LibraryBuild Save_Library() {
  Bytes content = buildFrom(libraryCategories());
  if (content.empty()) return {{}, NothingToSave};
  return {std::move(content), {}};
}

std::string libraryNothingToSave() { return L::holdsAnything() ? std::string() : NothingToSave; }

FileWriteResult saveLibraryTo(const std::string& path) {
  const auto categories = libraryCategories();
  // The records are counted first so that an empty library never opens the file; putFileOf uses
  // the same count to size its first piece.
  const size_t whole = wholeRecordsIn(categories);
  if (whole == 0) return {false, NothingToSave};
  return WholeFile::write(path, [&](const WholeFile::PutPiece& put) { putFileOf(categories, whole, put); });
}

LibraryLoad Load_Library_File(std::span<const uint8_t> data) {
  const LibraryFileRead read = readLibraryFile(data);
  // A file without the markers gives a default LibraryLoad (not understood), so the next reader is
  // tried.
  if (!read.framed) return {};
  if (!read.ok) return refused(read.message);
  Adder adder;
  for (const auto& record : read.records) adder.add(record);
  return adder.result();
}

namespace {

// A file that ends inside a message was cut short. When its dumps are the
// first programs of one bank, in order, the rest of the bank is what is
// missing, told as a bank load tells a file of another count.
std::string cutShortNote(std::span<const uint8_t> data, size_t messages, size_t dumps, bool inBankOrder) {
  // Empty when the file was not cut short. With 5 dumps in bank order, BankPrograms − 5 programs
  // are reported as missing; dumps out of order fall back to the general note.
  if (!endsInsideMessage(data)) return {};
  if (inBankOrder && dumps < static_cast<size_t>(BankPrograms)) {
    const size_t missing = BankPrograms - dumps;
    return "This bank file is cut short: " + bankCountText(messages) + ". " +
           (missing == 1 ? std::string("The missing program was not loaded.")
                         : "The " + std::to_string(missing) + " missing programs were not loaded.");
  }
  return "This file is cut short: its last message has no end (F7) and was not loaded.";
}

}  // namespace

// Every dump is parsed before the question is asked, so a damaged dump refuses the file before any
// question or any addition. inBankOrder holds for dumps at slots 0, 1, 2 of one bank but not for
// slots 0, 2.
LibraryLoad Load_LibrarySysex_File(std::span<const uint8_t> data, const Ask& ask) {
  std::vector<Bytes> programs;
  const auto messages = SortSysexFile(data);
  bool inBankOrder = true;  // dump i is program i of the first dump's bank
  int firstBank = 0;
  for (const auto& message : messages) {
    // other messages (globals, another instrument's) may share a .syx file
    if (message.size() != ZIZ_MIDI_Module::ProgramDumpSize) continue;
    auto dump = ZIZ_MIDI_Module::parseProgramDump(message);
    if (!dump)
      return refused("Program dump " + std::to_string(programs.size() + 1) + " of this file is damaged (" +
                     dump.error + "). Nothing was loaded.");
    if (programs.empty()) firstBank = dump.value->bank;
    inBankOrder = inBankOrder && static_cast<size_t>(dump.value->slot) == programs.size() &&
                  dump.value->bank == firstBank;
    programs.push_back(std::move(dump.value->data));
  }
  // A file without any program dump is not recognised, so the next reader is tried.
  if (programs.empty()) return {};
  // Without a question hook the answer is 0, which counts as Cancel.
  const int answer = ask ? ask(SortQuestion) : 0;
  // Marked understood so that no other reader is tried, but not ok and with no message.
  if (answer != 1 && answer != 2) return {true, false, 0, {}};  // cancelled: nothing to tell
  Adder adder;
  for (const Bytes& program : programs) {
    // OK (1) files each program under its own category byte; NO (2) puts every program into
    // L::Cur_Cat.
    if (answer == 1)
      adder.add(program);
    else
      adder.addTo(program, L::Cur_Cat);
  }
  LibraryLoad load = adder.result();
  // The cut-short note comes before any note about programs that did not fit.
  if (std::string note = cutShortNote(data, messages.size(), programs.size(), inBankOrder); !note.empty())
    load.message = load.message.empty() ? note : note + '\n' + load.message;
  return load;
}

LibraryLoad Load_Program_Single_to_Lib(std::span<const uint8_t> data) {
  const SingleProgramRead read = readSingleProgramFile(data);
  // A file that is not a single-program file stays not understood.
  if (!read.ok) return {};
  Adder adder;
  adder.add(read.program);
  return adder.result();
}

LibraryLoad Load_ProgramLibrary(std::span<const uint8_t> data, const Ask& ask) {
  if (data.size() < ShortestLibraryInput)
    return refused("This file is too short (" + std::to_string(data.size()) +
                   " bytes) to hold a Doruz program. Nothing was loaded.");
  // The order matters: the first reader that recognises the file decides the result, even when
  // that result is a refusal.
  if (LibraryLoad load = Load_Library_File(data); load.understood) return load;
  if (LibraryLoad load = Load_LibrarySysex_File(data, ask); load.understood) return load;
  if (LibraryLoad load = Load_Program_Single_to_Lib(data); load.understood) return load;
  return refused("This file is not a Doruz library, bank or program file. Nothing was loaded.");
}

namespace {

// Whether the file is framed exactly by the library markers around a whole
// number of records: then the records can be taken a piece at a time, and
// what the general framing rule finds is the same.
bool plainLibraryFile(WholeFile::PieceReader& file) {
  // The file needs both markers plus at least one record, with a remainder that is a whole number
  // of records. For example, 26 + 512 = 538 bytes pass, while 539 bytes do not. After that only
  // the first and last 13 bytes are compared with the markers.
  const std::uintmax_t size = file.size();
  if (size < 2 * MarkerLength + Record || (size - 2 * MarkerLength) % Record != 0) return false;
  std::array<uint8_t, MarkerLength> start{};
  std::array<uint8_t, MarkerLength> end{};
  if (!file.readAt(0, start) || !file.readAt(size - MarkerLength, end)) return false;
  return std::equal(start.begin(), start.end(), LibrStart.begin()) && std::equal(end.begin(), end.end(), LibrEnd.begin());
}

}  // namespace

LibraryLoad loadLibraryFrom(const std::string& path, const Ask& ask) {
  WholeFile::PieceReader file(path);
  if (!file.ok()) return refused(file.message());
  if (!plainLibraryFile(file)) {
    // A failed read leaves a message; the file is then refused instead of being handed to the
    // other readers.
    if (!file.message().empty()) return refused(file.message());
    Bytes data(static_cast<size_t>(file.size()));
    if (!file.readAt(0, data)) return refused(file.message());
    return Load_ProgramLibrary(data, ask);
  }
  // For example, (538 − 26) / 256 = 2 records.
  const std::uintmax_t records = (file.size() - 2 * MarkerLength) / Record;
  Bytes piece;
  Adder adder;
  // Pieces hold up to 4096 records each; 5000 records are read as 4096 and then 904.
  for (std::uintmax_t at = 0; at < records; at += PieceRecords) {
    piece.resize(static_cast<size_t>(std::min<std::uintmax_t>(PieceRecords, records - at)) * Record);
    // size and markers were judged before anything went in, so only a read
    // can still fail; a file that cannot be read to its end adds nothing
    if (!file.readAt(MarkerLength + at * Record, piece)) {
      adder.takeBack();
      return refused(file.message() + " Nothing was loaded.");
    }
    for (size_t r = 0; r < piece.size(); r += Record) adder.add(std::span<const uint8_t>(piece).subspan(r, Record));
  }
  return adder.result();
}

// The name starts after the last '/'. The last four characters are dropped only when they start
// with '.', so "bank.syx" becomes "bank" while "a.b" is kept whole. The result is then padded with
// blanks or cut to NameLength.
std::string GetFileName(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  std::string name = cut == std::string::npos ? std::string() : path.substr(cut + 1);
  if (name.size() > 4 && name[name.size() - 4] == '.') name.resize(name.size() - 4);
  name.resize(Doruz_program::NameLength, ' ');
  return name;
}

}  // namespace ZIZ_FileL_Module
