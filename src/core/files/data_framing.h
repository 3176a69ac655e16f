#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/whole_file.h"
#include "core/program/doruz_program.h"

// Data files that hold raw 256-byte program records between two text markers,
// and the all-banks file: the three banks A..C, 384 records bank-major. The
// same bytes are the file "doruz4.dat" that carries the banks between runs
// and the factory-bank texts.
namespace ZIZ_FileL_Module {

inline constexpr std::string_view DataStart = "Doruz  Data >";
inline constexpr std::string_view DataEnd = "< Doruz  Data";
inline constexpr std::string_view LibrStart = "Doruz  Libr >";
inline constexpr std::string_view LibrEnd = "< Doruz  Libr";

inline constexpr size_t MarkerLength = 13;
inline constexpr size_t BankBytes = 128 * Doruz_program::ProgramDataSize;  // 32,768
inline constexpr size_t AllBanksBytes = 3 * BankBytes;                      // 98,304
inline constexpr size_t AllBanksFileBytes = AllBanksBytes + 2 * MarkerLength;
inline constexpr const char* AppDataFileName = "doruz4.dat";

// The bytes strictly between the first start marker and the LAST end marker
// after it (a record whose name happens to spell the end marker does not cut
// the data short); empty when either marker is missing.
// framedContent is the same as a view into the data, and tells a missing
// marker (nothing) from an empty content.
std::optional<std::span<const uint8_t>> framedContent(std::string_view start, std::string_view end,
                                                     std::span<const uint8_t> data);
Bytes GET_DATA_FROM_FILE(std::string_view start, std::string_view end, std::span<const uint8_t> data);

// The framed content of an all-banks file: the 98,304 record bytes when the
// start marker is followed by exactly that many bytes and the end marker,
// otherwise the general framing rule above.
Bytes allBanksContent(std::span<const uint8_t> data);

// The 98,304 bytes of the three banks. Every slot gives exactly 256 bytes (a
// slot without a whole record gives the model's initial program) so the
// fixed record offsets always hold.
Bytes FormatDoruz();
Bytes Save_Doruz_All_Banks();
FileWriteResult Save_Doruz(const std::string& path, bool quiet);
// Writes the banks to the data folder's "doruz4.dat"; nothing is written (and
// nullopt returned) when the banks were never loaded in this run.
std::optional<FileWriteResult> PreSave_App();

// Loads a chosen all-banks file; only a content of exactly 98,304 bytes
// replaces the banks. Returns whether it did.
bool Load_Doruz_All(std::span<const uint8_t> data);
void Load_Doruz_Data(std::span<const uint8_t> content);
// Start-up: fills all 384 slots from the stored data, or from the model's
// factory banks when the data are missing or too short.
void PreLoad_App(std::span<const uint8_t> data);

// True once the banks have been filled at start-up for a valid model.
bool banksLoaded();

// Called for every slot a load has replaced, in bank and program order, so the
// open bank lists can refresh their rows. Installed by the bank windows.
std::function<void(int bank, int program)>& bankListRefresh();

}  // namespace ZIZ_FileL_Module
