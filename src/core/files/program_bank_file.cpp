/*
 * Turns a bank of 128 programs into one file of back-to-back program dumps, and turns such a file
 * back into a bank. readProgramBankFile splits the data with SortSysexFile and checks every
 * message before any of them is kept. Only after that does Load_Program_Bank write the results
 * into its row of Declaration_Module::EVL_PROG and announce each slot. Saving goes the other way
 * through buildProgramBankFile, which stops at the first program it cannot dump.
 */
#include "core/files/program_bank_file.h"

#include "core/files/data_framing.h"
#include "core/files/sysex_file.h"
#include "core/state/declaration_module.h"
#include "core/sysex/ziz_midi_module.h"

namespace ZIZ_FileL_Module {
namespace {

// Banks 0..2 are the rows of EVL_PROG that saving and loading accept; any other number is refused
// before the table is indexed.
constexpr int BankCount = 3;
constexpr const char* NotComplete = "Program Bank not complete!";

}  // namespace

std::string bankCountText(size_t messages) {
  return "it holds " + std::to_string(messages) + " system-exclusive messages, and a bank file holds " +
         std::to_string(BankPrograms) + " program dumps";
}

ProgramBankRead readProgramBankFile(std::span<const uint8_t> data) {
  ProgramBankRead read;
  const auto messages = SortSysexFile(data);
  // a bank sent twice over (some tools save a send and its echo) is one bank
  if (messages.size() != BankPrograms && messages.size() != 2 * BankPrograms) {
    read.message = "This file is not a Doruz program bank: " + bankCountText(messages.size()) + ".";
    return read;
  }
  // With 256 messages only indexes 0..127 are read, so the echoed second half is never parsed.
  for (int i = 0; i < BankPrograms; ++i) {
    const auto& message = messages[static_cast<size_t>(i)];
    std::string why;
    // A message of another length never reaches programOfDump and leaves why empty, so the
    // fallback reason below is used.
    if (message.size() == ZIZ_MIDI_Module::ProgramDumpSize)
      if (auto program = programOfDump(message, &why)) {
        read.programs[static_cast<size_t>(i)] = std::move(*program);
        continue;
      }
    if (why.empty()) why = "a program dump is 300 bytes long";
    read.message = "This file is not a Doruz program bank: message " + std::to_string(i + 1) +
                   " is not a program dump (" + why + "). The bank was not changed.";
    // Programs parsed before the bad message are dropped, so a refused read hands back no partial
    // bank.
    read.programs = {};
    return read;
  }
  read.ok = true;
  return read;
}

ProgramBankBuild buildProgramBankFile(std::span<const ProgramRef> bankPrograms, int bankByte) {
  ProgramBankBuild built;
  if (bankPrograms.size() != BankPrograms) return {{}, NotComplete};
  built.content.reserve(ProgramBankFileBytes);
  for (int i = 0; i < BankPrograms; ++i) {
    const ProgramRef& program = bankPrograms[static_cast<size_t>(i)];
    // A missing slot, an incomplete program or an empty dump all end the save with NotComplete and
    // no content; dump i is addressed to bankByte and slot i.
    const Bytes dump = program && program->isComplete()
                           ? ZIZ_MIDI_Module::ProgramDumpMessage(*program->Data(), bankByte, i)
                           : Bytes{};
    if (dump.empty()) return {{}, NotComplete};
    built.content.insert(built.content.end(), dump.begin(), dump.end());
  }
  return built;
}

ProgramBankBuild Save_Program_Bank(int bank) {
  if (bank < 0 || bank >= BankCount) return {{}, NotComplete};
  return buildProgramBankFile(Declaration_Module::EVL_PROG[static_cast<size_t>(bank)], bank);
}

LoadResult Load_Program_Bank(std::span<const uint8_t> data, int bank) {
  if (bank < 0 || bank >= BankCount) return {false, "There is no bank " + std::to_string(bank) + "."};
  ProgramBankRead read = readProgramBankFile(data);
  if (!read.ok) return {false, read.message};
  // The row is touched only after the whole file was accepted, so a refused file leaves the bank
  // as it was.
  auto& row = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)];
  for (int i = 0; i < BankPrograms; ++i) {
    // Each slot gets a new program object rather than having the old one rewritten.
    ProgramRef program = newProgram();
    program->SetData(read.programs[static_cast<size_t>(i)]);
    row[static_cast<size_t>(i)] = std::move(program);
  }
  // Refresh runs once per slot after all 128 are replaced, and only when a callback is installed.
  if (const auto& refresh = bankListRefresh())
    for (int i = 0; i < BankPrograms; ++i) refresh(bank, i);
  return {true, {}};
}

}  // namespace ZIZ_FileL_Module
