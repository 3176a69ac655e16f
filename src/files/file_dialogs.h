#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/whole_file.h"
#include "core/program/doruz_program.h"

// The open and save dialogs of the data files, by file kind: the kind gives
// the file type in the dialog's filter and title, the extension a saved file
// gets, the builder that makes a file's contents and the reader that takes a
// loaded file. The owners of the formats install their readers and builders.
namespace Files_Module {

struct FileType {
  std::string_view name;        // shown in the dialog title and filter
  std::string_view extensions;  // ".m_s" or ".m_l;.m_b;.m_p;.syx"
};

struct FileKindInfo {
  int kind;
  FileType type;
  std::string_view defaultExtension;
};

// The file kinds.
inline constexpr int MainSettings = 5;
inline constexpr int AllBanks = 6;
inline constexpr int PhantomBank = 7;
inline constexpr int ProgramBank = 8;
inline constexpr int LibrarySave = 9;
inline constexpr int LibraryLoad = 10;
inline constexpr int SingleProgram = 11;
inline constexpr int SequenceTemplates = 12;
inline constexpr int SnapshotsLoad = 13;
inline constexpr int SnapshotsSave = 14;
inline constexpr int RawSysex = 15;

// The last dialog: the extension a saved name gets when it has none of its
// kind's (the dialog adds it, so the name the user confirmed is the name
// written) and the contents of a save.
inline std::string DefExt;
inline Bytes FILEMANData;

// The kinds the dialogs know; nullptr for any other.
const FileKindInfo* kindInfo(int kind);
// True for the program's data-file extensions.
bool CheckExtensions(std::string_view ending);
// The path a save of the kind writes for the name chosen: as chosen when it
// ends in one of the kind's extensions (in any letter case, as the open
// dialogs list files), else with the kind's default extension appended:
// "Pads v1.2" and "x.txt" become "Pads v1.2.m_b" and "x.txt.m_b".
std::string savedName(int kind, const std::string& path);

// The contents to save for a kind (empty: nothing to save, no dialog), with a
// message for the user when there is nothing; and the reader of a loaded file.
struct Built {
  Bytes content;
  std::string message;
};
using Builder = std::function<Built(int bank)>;
using Reader = std::function<void(const Bytes& data, int bank, const std::string& path)>;
void setBuilder(int kind, Builder builder);
void setReader(int kind, Reader reader);

// A kind whose files can be too large to hold whole in memory saves straight
// to the chosen file and reads from it instead: the saver says before any
// dialog opens whether there is anything to save (the message for the user
// when there is not, else empty), then writes the file through the safe save;
// the reader takes the path of a file that passed the short-file rule.
// Installed, they stand in for the kind's builder and reader.
struct PathSaver {
  std::function<std::string(int bank)> nothingToSave;
  std::function<FileWriteResult(int bank, const std::string& path)> write;
};
using PathReader = std::function<void(const std::string& path, int bank)>;
void setPathSaver(int kind, PathSaver saver);
void setPathReader(int kind, PathReader reader);

// The dialogs themselves; tests answer them. `mode` 1 open, 2 save; the answer
// is the chosen path, nothing when the dialog was cancelled. The real save
// dialog gives the name the kind's extension itself (savedName), so that
// the file it asks about replacing is the one written; F_SAVE applies the
// same rule to any answer.
struct Dialogs {
  std::function<std::optional<std::string>(int mode, const std::string& title, const std::string& filter,
                                           const std::string& suggested)>
      choose;
};
Dialogs& dialogs();
// A typed name as with the dialog's default suffix: as typed when it has an
// extension, else with DefExt (stand-in dialogs of tests call it).
std::string withDefaultSuffix(const std::string& path);

// Shows the open dialog of the kind and hands a chosen file of at least 10
// bytes to the kind's reader; a shorter one, or one that cannot be read, is
// reported. Kind 15 has no reader and is not read here: its caller judges
// the file chosen (FILEMANFileName) before reading it. True when a file was
// read, or for kind 15 chosen.
bool F_LOAD(int kind, const std::string& name, int bank, int unused = 0);
// Builds the kind's contents (or takes data), shows the save dialog offering
// the name without trailing blanks, and saves through the safe-save helper;
// a failed save is reported and loses nothing. Returns the path written,
// nothing when nothing was saved.
std::optional<std::string> F_SAVE(int kind, const std::string& name, int bank, const Bytes& data = {});

}  // namespace Files_Module

namespace ZIZ_FileL_Module {
// The path chosen in the last dialog (before it, the name offered); emptied
// when a save starts, so after a save it names the file written, if any.
inline std::string FILEMANFileName;
}  // namespace ZIZ_FileL_Module
