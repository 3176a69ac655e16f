#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/program/doruz_program.h"

// The single-program file (.m_p or .syx): one program as the instrument's
// edit-buffer dump (298 bytes, what this program writes) or program dump
// (300 bytes), possibly with one stray byte after it; a 256-byte file that
// begins with F0 and ends with F7 is taken as raw program data.
namespace ZIZ_FileL_Module {

struct SingleProgramRead {
  bool ok = false;
  std::string message;  // for the user when !ok
  Bytes program;        // the 256 data bytes when ok
};

// Finds the message between the first F0 and the last F7 after it and reads
// it by its length; anything else is refused with the reason.
SingleProgramRead readSingleProgramFile(std::span<const uint8_t> data);

// The file lengths a single program can have: 256, 257, 298, 299, 300, 301.
bool Filter_Program_Single(std::span<const uint8_t> data);

}  // namespace ZIZ_FileL_Module
