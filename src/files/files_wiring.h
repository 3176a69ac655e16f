#pragma once

#include <cstdint>
#include <span>

// The data files as the windows use them: the readers and builders of the
// file kinds this folder owns, the windows' load and save links and the
// editor's single-program commands. Installed once at start-up.
namespace FilesWiring {

void install();

}  // namespace FilesWiring

namespace ZIZ_FileL_Module {

// A loaded single program becomes the edit program, is shown and is sent, so
// the editor never shows one program while the instrument holds another. A
// file that is not a single program is refused with a message.
void Load_Program_Single_File(std::span<const uint8_t> data);

}  // namespace ZIZ_FileL_Module
