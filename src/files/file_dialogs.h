#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

inline constexpr int SequenceTemplates = 12;

// The kinds the dialogs know; nullptr for any other.
const FileKindInfo* kindInfo(int kind);
// True for the program's data-file extensions (a saved name ending in one
// keeps it; any other gets the kind's extension appended).
bool CheckExtensions(std::string_view ending);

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

// The dialogs themselves; tests answer them. `mode` 1 open, 2 save; the answer
// is the chosen path, nothing when the dialog was cancelled.
struct Dialogs {
  std::function<std::optional<std::string>(int mode, const std::string& title, const std::string& filter,
                                           const std::string& suggested)>
      choose;
};
Dialogs& dialogs();

// Shows the open dialog of the kind and hands a chosen file of at least 10
// bytes to the kind's reader. A file that cannot be read is reported.
void F_LOAD(int kind, const std::string& name, int bank, int unused = 0);
// Builds the kind's contents (or takes data), shows the save dialog and saves
// through the safe-save helper; a failed save is reported and loses nothing.
// Returns the path written, nothing when nothing was saved.
std::optional<std::string> F_SAVE(int kind, const std::string& name, int bank, const Bytes& data = {});

}  // namespace Files_Module
