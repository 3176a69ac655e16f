#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/files/library_file.h"

// The data files as the windows use them: the readers and builders of the
// file kinds this folder owns, the windows' load and save links and the
// editor's single-program commands. Installed once at start-up.
namespace FilesWiring {

void install();

// The question box as the file readers ask it: 0 Cancel, 1 OK, 2 NO.
int askQuestion(const std::string& question);
// What a load into the library did: its lists redrawn when programs came in,
// and its message, if any, for the user.
void showLibraryLoad(const ZIZ_FileL_Module::LibraryLoad& load);

}  // namespace FilesWiring

namespace ZIZ_FileL_Module {

// A loaded single program becomes the edit program, is shown and is sent, so
// the editor never shows one program while the instrument holds another. A
// file that is not a single program is refused with a message.
void Load_Program_Single_File(std::span<const uint8_t> data);

}  // namespace ZIZ_FileL_Module
