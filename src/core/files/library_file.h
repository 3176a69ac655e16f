#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/files/whole_file.h"
#include "core/program/doruz_program.h"

// The library file (.m_l): "Doruz  Libr >", 256-byte program records,
// "< Doruz  Libr". A library holds categories 0..23 in order, each in list
// order, every record carrying its category in its byte 117; a snapshot file
// is the same format holding the snapshots in list order.
//
// Besides its own format the library takes in files of program dumps (banks,
// any .syx) and single-program files.
namespace ZIZ_FileL_Module {

struct LibraryFileRead {
  bool ok = false;
  bool framed = false;   // both markers were there: a library file, whole or damaged
  std::string message;   // for the user when !ok
  std::vector<std::span<const uint8_t>> records;  // views into the data read, in file order
};

// Reads the records between the first start marker and the last end marker
// after it. A file without the markers, with no record, or whose content is
// not a whole number of records is refused as a whole.
LibraryFileRead readLibraryFile(std::span<const uint8_t> data);

// The file of these records in this order (records without their whole 256
// bytes are left out); empty when there is no record.
Bytes buildLibraryFile(std::span<const ProgramRef> records);

struct LibraryBuild {
  Bytes content;        // empty: nothing to save
  std::string message;  // for the user when there is nothing
};
// Categories 0..23 of the library; "Nothing to save." when they are empty.
LibraryBuild Save_Library();
// The same library saved straight to the file through the safe save, a piece
// at a time (the file is never built whole in memory); "Nothing to save."
// when the categories are empty.
FileWriteResult saveLibraryTo(const std::string& path);
// "Nothing to save." when the categories are empty, else nothing: what a
// save of the library says before it asks for a file name.
std::string libraryNothingToSave();

// What one load into the library came to. A reader that did not recognise the
// file leaves `understood` false, and the next reader is tried.
struct LibraryLoad {
  bool understood = false;
  bool ok = false;       // the file was taken (some programs may not have fit)
  int added = 0;
  std::string message;   // a refusal, or what did not fit; empty when all went in
};

// The question box: 0 Cancel, 1 OK, 2 NO.
using Ask = std::function<int(const std::string& question)>;
inline constexpr const char* SortQuestion = "Sort bank programs into corresponding library categories?";

// Appends the records of a library file to their categories.
LibraryLoad Load_Library_File(std::span<const uint8_t> data);
// Appends the program dumps of a sysex file, after asking whether they go to
// their own categories (OK) or all to the current one (NO); Cancel adds
// nothing. A file without program dumps is not recognised; one with a
// damaged dump is refused as a whole; one cut short adds what it holds and
// says so, with how many programs are missing when its dumps are a bank's.
LibraryLoad Load_LibrarySysex_File(std::span<const uint8_t> data, const Ask& ask);
// Appends the program of a single-program file to its own category.
LibraryLoad Load_Program_Single_to_Lib(std::span<const uint8_t> data);
// The library load of any file: library, then program dumps, then single
// program; a file that none of them recognises is refused with a message.
LibraryLoad Load_ProgramLibrary(std::span<const uint8_t> data, const Ask& ask);
// The same load from the file at path. A library file framed by its markers
// alone is read a piece at a time (never whole in memory); when a read fails
// part-way the programs already added are taken out again, so the library is
// left as it was. Any other file goes whole to Load_ProgramLibrary. A file
// that cannot be read is refused with a message.
LibraryLoad loadLibraryFrom(const std::string& path, const Ask& ask);

// The display name of a file: its name without a three-letter extension,
// padded with blanks or cut to exactly 16 characters.
std::string GetFileName(const std::string& path);

}  // namespace ZIZ_FileL_Module
