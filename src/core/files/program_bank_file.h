#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/program/doruz_program.h"

// The program-bank file (.m_b or .syx): the 128 program dumps of one bank
// back to back, program 0 first, no header and no framing: 38,400 bytes of
// raw system-exclusive messages that any sysex tool can send. Phantom bank
// files share the layout.
namespace ZIZ_FileL_Module {

inline constexpr int BankPrograms = 128;
inline constexpr size_t ProgramBankFileBytes = 128 * 300;

// What a bank load says of a file of another count: "it holds 127
// system-exclusive messages, and a bank file holds 128 program dumps".
std::string bankCountText(size_t messages);

struct ProgramBankRead {
  bool ok = false;
  std::string message;                     // for the user when !ok
  std::array<Bytes, BankPrograms> programs;  // 256 bytes each when ok
};

// Reads a bank file: it must split into 128 messages (or 256, the first 128
// of which are taken), every one of them a program dump of either model.
// Anything else is refused as a whole, with the reason, so a damaged file
// never fills half a bank. The bank and slot bytes inside the dumps are not
// used: message i is program i.
ProgramBankRead readProgramBankFile(std::span<const uint8_t> data);

struct ProgramBankBuild {
  Bytes content;        // empty: nothing saved
  std::string message;  // for the user when there is nothing
};

// The file of 128 programs: dump i addressed to (bankByte, i). Refused with
// "Program Bank not complete!" unless every one of the 128 holds its whole
// 256 bytes (and the sysex header has been built).
ProgramBankBuild buildProgramBankFile(std::span<const ProgramRef> bank, int bankByte);

// Bank 0..2 of the bank table as a file.
ProgramBankBuild Save_Program_Bank(int bank);

struct LoadResult {
  bool ok = false;
  std::string message;  // for the user when !ok
};

// Reads the file into bank 0..2 of the bank table; a refused file leaves the
// bank as it was. Every replaced slot is announced through bankListRefresh.
LoadResult Load_Program_Bank(std::span<const uint8_t> data, int bank);

}  // namespace ZIZ_FileL_Module
